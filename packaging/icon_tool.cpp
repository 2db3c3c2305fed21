// Writes the application's icon as PNGs at the given sizes, for the desktop
// menu: tandor_icons OUTDIR SIZE... -> OUTDIR/SIZE.png. Run by the build.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/artwork.hpp"
#include "platform/sdl/png_file.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tandor_icons OUTDIR SIZE...\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        const bool number = end != argv[i] && *end == '\0' && size > 0 && size <= 4096;
        auto icon = Platform::Sdl::Artwork::AppIcon(number ? int(size) : 0);
        if (!icon) {
            std::fprintf(stderr, "tandor_icons: not an icon size: %s\n", argv[i]);
            return 2;
        }
        const std::string path = dir + "/" + argv[i] + ".png";
        std::string error;
        if (!Platform::Sdl::WritePng(icon.get(), path, error)) {
            std::fprintf(stderr, "tandor_icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
