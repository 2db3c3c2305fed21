#pragma once
// The artwork's software canvas (platform/art) as the SDL backend uses it:
// its pictures become SDL surfaces.
#include <SDL.h>

#include <memory>

#include "platform/art/raster.hpp"

namespace Platform::Sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An ARGB8888 surface with the picture's straight-alpha pixels; null for an
// empty picture or when SDL has no memory for it.
SurfacePtr ToSurface(const Art::Pixels& pixels);

using Art::Hex;
using Art::Len;
using Art::Lerp;
using Art::Mask;
using Art::Paint;
using Art::Pt;
using Art::Raster;
using Art::Rgba;
using Art::Sdf;
using Art::WithAlpha;
namespace Shape = Art::Shape;

}  // namespace Platform::Sdl
