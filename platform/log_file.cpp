/*
 * Moves an overgrown log aside, opens the current one for appending and gives the context a sink
 * that shares ownership of the file, which closes when the last copy of the sink goes.
 */
#include "platform/log_file.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/context.hpp"

namespace Platform {

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kRotateAt = 1u << 20;

struct FileCloser {
    void operator()(std::FILE* f) const {
        // A shared_ptr made from a null pointer still calls its deleter, and fclose must not get
        // null.
        if (f) std::fclose(f);
    }
};
}  // namespace

bool InstallFileLog(Context& ctx, const std::string& dataDir, bool toStderr) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    fs::path path = fs::path(dataDir) / "tandor.log";
    // For a missing file file_size returns the largest value, which passes the size test, so ec
    // has to decide.
    if (fs::file_size(path, ec) > kRotateAt && !ec)
        fs::rename(path, fs::path(dataDir) / "tandor.log.1", ec);
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "a"), FileCloser{});
    ctx.SetLogSink([file, toStderr](std::string_view line) {
        if (toStderr) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
        if (file) {
            std::fwrite(line.data(), 1, line.size(), file.get());
            std::fputc('\n', file.get());
            std::fflush(file.get());
        }
    });
    if (!file)
        ctx.Log("Log file cannot be opened: " + path.string() + "; logging to standard error only");
    return static_cast<bool>(file);
}

}  // namespace Platform
