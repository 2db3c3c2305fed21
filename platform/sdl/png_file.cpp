#include "platform/sdl/png_file.hpp"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "platform/context.hpp"
#include "platform/file_output.hpp"

namespace Platform::Sdl {

namespace {

void Complain(const std::string& line) {
    if (Context::Installed())
        Log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// libpng's name for the byte order of a 32-bit surface with alpha; 0 for a
// format whose pixels are converted first.
png_uint_32 PngLayout(Uint32 format) {
    switch (format) {
        case SDL_PIXELFORMAT_RGBA32:
            return PNG_FORMAT_RGBA;
        case SDL_PIXELFORMAT_ARGB32:
            return PNG_FORMAT_ARGB;
        case SDL_PIXELFORMAT_BGRA32:
            return PNG_FORMAT_BGRA;
        case SDL_PIXELFORMAT_ABGR32:
            return PNG_FORMAT_ABGR;
        default:
            return 0;
    }
}

std::string SizeText(long long w, long long h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Fills an ARGB8888 surface from a PNG whose header `begun` says was read
// into `image`; frees what libpng holds in every case.
SurfacePtr FinishRead(png_image& image, bool begun, const std::string& what) {
    auto fail = [&](std::string why) {
        png_image_free(&image);
        // What libpng says when a file gives fewer bytes than it needs.
        if (why == "Read Error") why = "the file ends early or cannot be read";
        Complain("PNG: cannot read " + what + ": " + why);
        return SurfacePtr();
    };
    if (!begun) return fail(image.message[0] != '\0' ? image.message : "not a PNG");
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(kPngMaxSide) ||
        image.height > png_uint_32(kPngMaxSide))
        return fail("a picture of " + SizeText(image.width, image.height) + " pixels is refused");
    image.format = PngLayout(SDL_PIXELFORMAT_ARGB8888);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height), 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    if (!s) return fail(std::string("no memory for the picture: ") + SDL_GetError());
    // For 8-bit output libpng leaves the colours as stored, alpha unapplied.
    if (png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr) == 0)
        return fail(image.message[0] != '\0' ? image.message : "damaged");
    return s;
}

}  // namespace

bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error) {
    png.clear();
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        error = "no picture";
        return false;
    }
    if (surface->w > kPngMaxSide || surface->h > kPngMaxSide) {
        error = "a picture of " + SizeText(surface->w, surface->h) + " pixels is refused";
        return false;
    }
    SurfacePtr converted;
    SDL_Surface* source = surface;
    png_uint_32 layout = PngLayout(surface->format->format);
    if (layout == 0) {
        // Paletted, without alpha, or another depth: as 8-bit RGBA (alpha
        // opaque where the surface has none).
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) {
            error = std::string("cannot convert its pixels: ") + SDL_GetError();
            return false;
        }
        source = converted.get();
        layout = PNG_FORMAT_RGBA;
    }
    if (SDL_MUSTLOCK(source) && SDL_LockSurface(source) != 0) {
        error = std::string("cannot lock its pixels: ") + SDL_GetError();
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(source->w);
    image.height = png_uint_32(source->h);
    image.format = layout;
    // Room for the largest PNG the picture can make, so it is compressed
    // once; the pages past what is written are never touched. Should the
    // bound ever be short, libpng says what it needed, and that is tried.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    bool ok = false;
    try {
        for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
            const png_alloc_size_t room = size;
            auto buffer = std::make_unique_for_overwrite<unsigned char[]>(room);
            ok = png_image_write_to_memory(&image, buffer.get(), &size, 0, source->pixels,
                                           png_int_32(source->pitch), nullptr) != 0;
            if (ok) png.assign(reinterpret_cast<const char*>(buffer.get()), size);
            if (size <= room) break;
        }
    } catch (const std::bad_alloc&) {
        png.clear();
        ok = false;
        std::snprintf(image.message, sizeof image.message, "no memory for the PNG");
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    if (!ok) {
        error = image.message[0] != '\0' ? image.message : "libpng failed";
        return false;
    }
    return true;
}

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::string png;
    if (!EncodePng(surface, png, error)) {
        error = "cannot encode " + path + ": " + error;
        return false;
    }
    return WriteFileReplacing(path, png, error);
}

SurfacePtr DecodePng(std::string_view png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png.empty()) {
        Complain("PNG: cannot read the picture's data: there is none");
        return nullptr;
    }
    const bool begun = png_image_begin_read_from_memory(&image, png.data(), png.size()) != 0;
    return FinishRead(image, begun, "the picture's data");
}

SurfacePtr ReadPng(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        Complain("PNG: cannot read " + path + ": it is a folder");
        return nullptr;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const bool begun = png_image_begin_read_from_file(&image, path.c_str()) != 0;
    return FinishRead(image, begun, path);
}

}  // namespace Platform::Sdl
