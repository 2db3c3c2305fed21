#include <cstring>

#include "platform/context.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/fonts.hpp"

namespace Platform::Sdl {

SurfacePtr ToSurface(const Art::Pixels& pixels) {
    if (pixels.empty()) return nullptr;
    SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, pixels.w, pixels.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return s;
    SDL_LockSurface(s.get());
    for (int y = 0; y < pixels.h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    pixels.argb.data() + size_t(y) * size_t(pixels.w), size_t(pixels.w) * 4);
    SDL_UnlockSurface(s.get());
    return s;
}

Artwork::Artwork(Fonts& fonts) : art_(fonts) {}

const Sprite* Artwork::Get(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return &it->second;
    if (name.empty()) return nullptr;
    // Drawn straight into a surface: the pixels are not kept twice.
    Art::Sprite drawn = Knows(name) ? art_.Draw(name) : Art::Sprite{};
    Sprite s;
    s.surface = ToSurface(drawn.pixels);
    if (!s.surface) {
        // Not kept, so a later call tries again; logged once.
        if (missing_.emplace(std::string(name), true).second)
            Log("Artwork: no picture for sprite \"" + std::string(name) + "\"");
        return nullptr;
    }
    for (int i = 0; i < 4; ++i) s.border[i] = drawn.border[i];
    s.scale = drawn.scale;
    return &cache_.emplace(std::string(name), std::move(s)).first->second;
}

bool Artwork::DrawNextUnused() {
    const auto& names = Names();
    while (warmed_ < names.size() && cache_.count(names[warmed_])) ++warmed_;
    if (warmed_ >= names.size()) return false;
    Get(names[warmed_++]);
    return warmed_ < names.size();
}

}  // namespace Platform::Sdl
