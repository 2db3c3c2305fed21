#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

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
    // Copied row by row because the surface's pitch may be wider than w * 4 bytes.
    for (int y = 0; y < pixels.h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch,
                    pixels.argb.data() + size_t(y) * size_t(pixels.w), size_t(pixels.w) * 4);
    SDL_UnlockSurface(s.get());
    return s;
}

namespace {

size_t BytesOf(const Sprite& s) {
    return s.surface ? size_t(s.surface->pitch) * size_t(s.surface->h) : 0;
}

// A drawing as a surface; none for an empty drawing.
Sprite FromDrawn(const Art::Sprite& drawn) {
    Sprite s;
    s.surface = ToSurface(drawn.pixels);
    std::copy(std::begin(drawn.border), std::end(drawn.border), std::begin(s.border));
    s.scale = drawn.scale;
    return s;
}

}  // namespace

Artwork::Artwork(Fonts& fonts) : art_(fonts) {
    // The start page's drawings that need no fonts (its two largest, its
    // panels and buttons) are made on worker threads while the scene is
    // built and the window opens. Each thread keeps to its own drawings.
    const std::vector<std::vector<const char*>> ahead = {
        {"Pics/table"},
        {"Pics/logo", "UI/rounded", "UI/toggle_off", "UI/toggle_on", "UI/button", "UI/button_red"}};
    for (const auto& names : ahead) {
        // One thread draws its names in turn; each name has a future of its own.
        auto made = std::make_shared<std::vector<std::promise<Sprite>>>(names.size());
        for (size_t i = 0; i < names.size(); ++i) ahead_.emplace(names[i], (*made)[i].get_future());
        workers_.emplace_back([this, names, made] {
            for (size_t i = 0; i < names.size(); ++i) {
                // A drawing that fails is drawn again when first asked for.
                Sprite s;
                try {
                    s = FromDrawn(art_.Draw(names[i]));
                } catch (...) {
                    s = Sprite{};
                }
                (*made)[i].set_value(std::move(s));
            }
        });
    }
}

Artwork::~Artwork() {
    for (std::thread& t : workers_) t.join();
}

// Draws at most one picture a call; true asks for another. The budget is checked before drawing,
// so the last picture may overshoot it.
bool Artwork::DrawNextUnused() {
    const auto& names = Names();
    while (warmed_ < names.size() && cache_.count(names[warmed_])) ++warmed_;
    if (warmed_ >= names.size() || bytes_ >= kSourceBudget) return false;
    Get(names[warmed_++]);
    return warmed_ < names.size() && bytes_ < kSourceBudget;
}

const SpriteInfo* Artwork::Info(std::string_view name) {
    if (auto it = info_.find(name); it != info_.end()) return &it->second;
    if (!Get(name)) return nullptr;
    return &info_.find(name)->second;
}

void Artwork::Trim(size_t bytes) {
    while (bytes_ > bytes && !cache_.empty()) {
        auto oldest = cache_.begin();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        bytes_ -= BytesOf(oldest->second.sprite);
        cache_.erase(oldest);
    }
}

const Sprite* Artwork::Get(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        it->second.used = ++uses_;
        return &it->second.sprite;
    }
    if (name.empty()) return nullptr;
    Sprite s;
    if (auto a = ahead_.find(name); a != ahead_.end()) {
        s = a->second.get();
        ahead_.erase(a);
    } else if (Knows(name)) {
        s = FromDrawn(art_.Draw(name));
    }
    if (!s.surface) {
        // Not kept, so a later call tries again; logged once.
        if (missing_.emplace(std::string(name), true).second)
            Log("Artwork: no picture for sprite \"" + std::string(name) + "\"");
        return nullptr;
    }
    SpriteInfo& info = info_[std::string(name)];
    info.w = s.surface->w;
    info.h = s.surface->h;
    std::copy(std::begin(s.border), std::end(s.border), std::begin(info.border));
    info.scale = s.scale;
    bytes_ += BytesOf(s);
    return &cache_.emplace(std::string(name), Kept{std::move(s), ++uses_}).first->second.sprite;
}

}  // namespace Platform::Sdl
