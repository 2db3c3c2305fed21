#pragma once
// Running the command line in-process, as `tandor ARGS...` would.
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.hpp"

namespace TandorTest {

struct Result {
    int code;
    std::string out;
    std::string err;
};

inline Result Tandor(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    TandorApp::CommandIO io{in, out, err};
    const int code = TandorApp::Run(args, io);
    return {code, out.str(), err.str()};
}

// Unsets an environment variable for its lifetime (a display, say).
class Unset {
  public:
    explicit Unset(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~Unset() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }
    Unset(const Unset&) = delete;
    Unset& operator=(const Unset&) = delete;

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace TandorTest
