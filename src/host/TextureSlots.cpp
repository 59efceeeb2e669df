#include "host/TextureSlots.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_set>

namespace host {
namespace {

// Every TextureSlots alive; the main thread makes and frees them all.
std::unordered_set<TextureSlots*>& Registry() {
    static auto* all = new std::unordered_set<TextureSlots*>();
    return *all;
}
uint64_t g_budget = TextureSlots::DEFAULT_BUDGET;
uint64_t g_epoch = 0;

uint64_t BytesOf(SDL_Texture* t) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return uint64_t(w) * uint64_t(h) * 4;
}

}  // namespace

TextureSlots::TextureSlots() {
    Registry().insert(this);
}

TextureSlots::~TextureSlots() {
    Clear();
    Registry().erase(this);
}

void TextureSlots::DropDead() {
    // A dead renderer already freed its textures.
    std::erase_if(slots_, [](const Slot& s) { return s.renderer.expired(); });
}

SDL_Texture* TextureSlots::Find(const RendererToken& renderer, int w, int h, uint64_t frame) {
    DropDead();
    for (auto& s : slots_)
        if (s.rendererId == *renderer && s.w == w && s.h == h) {
            s.lastUse = frame;
            s.epoch = g_epoch;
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
    slots_.push_back({renderer, *renderer, w, h, texture, frame, BytesOf(texture), g_epoch});
    KeepWithinBudget(*renderer, frame);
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
    best->epoch = g_epoch;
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

TextureSlots::Usage TextureSlots::Total() {
    Usage u;
    for (TextureSlots* t : Registry()) {
        t->DropDead();
        for (const Slot& s : t->slots_) ++u.textures, u.bytes += s.bytes;
    }
    return u;
}

void TextureSlots::SetBudget(uint64_t bytes) {
    g_budget = bytes;
}

uint64_t TextureSlots::Budget() {
    return g_budget;
}

void TextureSlots::KeepWithinBudget(uint64_t rendererId, uint64_t frame) {
    uint64_t bytes = 0;
    for (TextureSlots* t : Registry())
        for (const Slot& s : t->slots_)
            if (s.rendererId == rendererId && !s.renderer.expired()) bytes += s.bytes;
    while (bytes > g_budget) {
        // The least recently drawn copy of this renderer that the last two frames did not use.
        TextureSlots* owner = nullptr;
        size_t at = 0;
        for (TextureSlots* t : Registry())
            for (size_t i = 0; i < t->slots_.size(); ++i) {
                const Slot& s = t->slots_[i];
                if (s.rendererId != rendererId || s.renderer.expired() || s.lastUse + 2 > frame) continue;
                if (!owner || s.lastUse < owner->slots_[at].lastUse) owner = t, at = i;
            }
        if (!owner) return;  // everything is on screen: over budget until the picture changes
        Slot& s = owner->slots_[at];
        bytes -= s.bytes;
        SDL_DestroyTexture(s.texture);
        owner->slots_.erase(owner->slots_.begin() + std::ptrdiff_t(at));
    }
}

void TextureSlots::NewEpoch() {
    ++g_epoch;
}

TextureSlots::Usage TextureSlots::DropStale() {
    Usage freed;
    for (TextureSlots* t : Registry()) {
        t->DropDead();
        std::erase_if(t->slots_, [&](const Slot& s) {
            if (s.epoch == g_epoch) return false;
            ++freed.textures, freed.bytes += s.bytes;
            SDL_DestroyTexture(s.texture);
            return true;
        });
    }
    return freed;
}

}  // namespace host
