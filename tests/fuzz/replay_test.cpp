// The fuzz targets' checked-in inputs, replayed as ordinary tests: each seed
// of fuzz/corpus/<target>/ and each past finding of fuzz/crashes/<target>/
// must run through its parser without a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/targets.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kFuzz = fs::path(TANDOR_SOURCE_DIR) / "fuzz";

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t Replay(const TandorFuzz::Target& t, const fs::path& dir) {
    if (!fs::is_directory(dir)) return 0;
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        SCOPED_TRACE(e.path().string());
        const std::string bytes = Slurp(e.path());
        t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++n;
    }
    return n;
}

class FuzzReplay : public ::testing::TestWithParam<TandorFuzz::Target> {};

TEST_P(FuzzReplay, CorpusAndPastCrashes) {
    const TandorFuzz::Target& t = GetParam();
    EXPECT_GT(Replay(t, kFuzz / "corpus" / t.name), 0u) << "no seed corpus for " << t.name;
    Replay(t, kFuzz / "crashes" / t.name);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(TandorFuzz::Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
