#pragma once
// Pictures resampled to the exact pixel size they are shown at, so the
// window never rescales a picture frame after frame.
#include <SDL.h>

#include <array>

#include "platform/sdl/raster.hpp"

namespace Platform::Sdl {

// The sprite resampled to exactly w x h, with premultiplied alpha so that
// edges do not darken: an area average where it shrinks, a linear blend
// where it grows. Each source row is premultiplied once, when first
// needed, into a small ring of rows; the usual few source pixels per
// output pixel are worked in 16-bit fixed point, nearly transparent
// results and large reductions in floating point.
SurfacePtr Resample(SDL_Surface* src, int w, int h);
// The same into the `at` rectangle of an ARGB8888 surface, replacing what
// was there; only the part of `at` that lies on the surface is written.
// Both surfaces must have four-byte pixels (anything else is logged and
// left alone).
void ResampleInto(SDL_Surface* src, SDL_Surface* out, const SDL_Rect& at);

// A nine-sliced picture made up at w x h: its borders `border` pixels wide
// in the source (left, top, right, bottom) become `edges` pixels in the
// result, each of the nine pieces resampled on its own so that no piece
// bleeds into its neighbour. Borders that do not fit in the source are
// logged and the picture is stretched whole.
SurfacePtr ResampleSliced(SDL_Surface* src, const int (&border)[4], std::array<int, 4> edges, int w,
                          int h);
// The same filling the whole of an ARGB8888 surface.
void ResampleSlicedInto(SDL_Surface* src, const int (&border)[4], std::array<int, 4> edges,
                        SDL_Surface* out);

// Every pixel fully opaque: such a picture can be copied rather than blended.
bool Opaque(SDL_Surface* s);

}  // namespace Platform::Sdl
