#pragma once
// PNG files of SDL surfaces, through libpng: the screenshots, the desktop's
// icons and the pictures the tests look at. A picture is written as 8-bit
// RGBA with the surface's own values (straight alpha, nothing blended), and
// read back as the same ARGB8888 pixels.
#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/sdl/raster.hpp"

namespace Platform::Sdl {

// The largest width or height read or written: a bigger picture is refused
// before any memory is taken for it.
constexpr int kPngMaxSide = 16384;

// The PNG of `surface`'s pixels, in any pixel format SDL converts from.
// False, with `error` set, when it cannot be encoded.
bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error);

// Writes `surface` as the PNG file `path`, whole or not at all (through
// WriteFileReplacing: a failed write leaves the target as it was and no
// temporary file). False, with `error` naming the path and the reason.
bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error);

// The picture of a PNG, as an ARGB8888 surface. Null, with a line in the
// log, for data that is not a whole PNG (empty, cut short, damaged, too
// large) or a file that cannot be read.
SurfacePtr DecodePng(std::string_view png);
SurfacePtr ReadPng(const std::string& path);

}  // namespace Platform::Sdl
