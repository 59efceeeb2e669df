#include "host/TextureSlots.h"

#include <SDL.h>

#include <algorithm>

namespace host {

void TextureSlots::DropDead() {
    // A dead renderer already freed its textures.
    std::erase_if(slots_, [](const Slot& s) { return s.renderer.expired(); });
}

SDL_Texture* TextureSlots::Find(const RendererToken& renderer, int w, int h, uint64_t frame) {
    DropDead();
    for (auto& s : slots_)
        if (s.rendererId == *renderer && s.w == w && s.h == h) {
            s.lastUse = frame;
            return s.texture;
        }
    return nullptr;
}

void TextureSlots::Add(const RendererToken& renderer, int w, int h, SDL_Texture* texture, uint64_t frame,
                       size_t maxPerRenderer) {
    DropDead();
    for (;;) {
        size_t mine = 0;
        Slot* oldest = nullptr;
        for (auto& s : slots_) {
            if (s.rendererId != *renderer) continue;
            ++mine;
            if (!oldest || s.lastUse < oldest->lastUse) oldest = &s;
        }
        if (mine < maxPerRenderer || !oldest) break;
        SDL_DestroyTexture(oldest->texture);
        slots_.erase(slots_.begin() + (oldest - slots_.data()));
    }
    slots_.push_back({renderer, *renderer, w, h, texture, frame});
}

SDL_Texture* TextureSlots::FindCovering(const RendererToken& renderer, int w, int h, float maxFactor,
                                        uint64_t frame, int* foundW, int* foundH) {
    DropDead();
    Slot* best = nullptr;
    for (auto& s : slots_)
        if (s.rendererId == *renderer && s.w >= w && s.h >= h && float(s.w) <= float(w) * maxFactor &&
            float(s.h) <= float(h) * maxFactor && (!best || s.w * s.h < best->w * best->h))
            best = &s;
    if (!best) return nullptr;
    best->lastUse = frame;
    *foundW = best->w;
    *foundH = best->h;
    return best->texture;
}

uint64_t TextureSlots::LastMiss(const RendererToken& renderer) const {
    for (const auto& [id, frame] : misses_)
        if (id == *renderer) return frame;
    return 0;
}

void TextureSlots::NoteMiss(const RendererToken& renderer, uint64_t frame) {
    for (auto& [id, f] : misses_)
        if (id == *renderer) {
            f = frame;
            return;
        }
    if (misses_.size() >= 4) misses_.erase(misses_.begin());  // renderers come and go
    misses_.emplace_back(*renderer, frame);
}

size_t TextureSlots::Count() {
    DropDead();
    return slots_.size();
}

void TextureSlots::Clear() {
    for (auto& s : slots_)
        if (!s.renderer.expired()) SDL_DestroyTexture(s.texture);
    slots_.clear();
}

}  // namespace host
