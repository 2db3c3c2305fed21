#include "platform/resources.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/context.hpp"

namespace Platform {

namespace fs = std::filesystem;

bool IsSafeResourceName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view seg = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == '.';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::vector<std::string> AssetSearchDirs() {
    std::vector<std::string> dirs;
#ifdef __EMSCRIPTEN__
    // The browser build carries its text assets in its own file system.
    dirs.emplace_back("/assets");
#else
    // Found from where the program is, never from a path fixed when it was
    // built: the installed game (and a moved copy of the install) finds its
    // share folder, a build tree the assets linked beside its programs.
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = '\0';
        const fs::path here = fs::path(buf).parent_path();
        dirs.push_back((here / "assets").string());
        dirs.push_back((here / TANDOR_ASSETS_FROM_BINARY).lexically_normal().string());
    } else {
        Log("Text assets: cannot tell where the program is (/proc/self/exe)");
    }
#endif
    return dirs;
}

std::optional<std::string> ReadTextAsset(const std::string& name) {
    if (!IsSafeResourceName(name)) {
        Log("Text asset refused, not a resource name: \"" + name + "\"");
        return std::nullopt;
    }
    for (const std::string& dir : AssetSearchDirs()) {
        fs::path p = fs::path(dir) / (name + ".txt");
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        std::ifstream in(p, std::ios::binary);
        if (!in) continue;
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    Log("Text asset not found: " + name);
    return std::nullopt;
}

}  // namespace Platform
