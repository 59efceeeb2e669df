/*
 * Caches one image's textures by renderer and size, and bounds the memory of all such caches.
 * Callers look a texture up with Find, FindCovering or FindNearest and hand a new one to Add,
 * which takes over freeing it. A hit stamps the slot with the frame and the epoch: the frame
 * decides what Add and the budget evict, the epoch what DropStale frees. A registry of live
 * objects lets the static methods reach every cache.
 */
#include "host/TextureSlots.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace host {
namespace {

// Every TextureSlots alive; the main thread makes and frees them all.
std::unordered_set<TextureSlots*>& Registry() {
    // Never deleted, so a TextureSlots destroyed during program exit can still take itself out.
    static auto* all = new std::unordered_set<TextureSlots*>();
    return *all;
}
uint64_t g_budget = TextureSlots::DEFAULT_BUDGET;
uint64_t g_epoch = 0;

// Counts four bytes a pixel whatever the texture's format: 100 x 50 gives 20,000. A null texture
// or a failed query counts as 0.
uint64_t BytesOf(SDL_Texture* t) {
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return uint64_t(w) * uint64_t(h) * 4;
}

// Scaled copies kept per raster (a sliced picture's nine parts at one size, and a few more), and
// sizes asked for once remembered (more than that, so the parts do not push each other out).
constexpr size_t SCALED_PER_SLOT = 12;
constexpr size_t ASKED_PER_SLOT = 16;

}  // namespace

TextureSlots::TextureSlots() {
    Registry().insert(this);
}

TextureSlots::~TextureSlots() {
    Clear();
    Registry().erase(this);
}

// Leaves the slot in its list with dangling pointers, so the caller must erase it next, and must
// first know that the renderer still lives.
void TextureSlots::Free(Slot& s) {
    for (auto& c : s.scaled)
        if (c.stretch.texture) SDL_DestroyTexture(c.stretch.texture);
    SDL_DestroyTexture(s.texture);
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

// Room is made before the push: with a limit of 3 and three slots held, one goes and three remain.
// An equal size is not looked for, so call this only after Find has missed.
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
        Free(*oldest);
        // Erasing shifts the vector and invalidates `oldest`, hence the fresh scan on each pass.
        slots_.erase(slots_.begin() + (oldest - slots_.data()));
    }
    slots_.push_back({renderer, *renderer, w, h, texture, frame, {}, g_epoch});
    // Runs after the push so that the new texture is counted; stamped with this frame, it cannot
    // be the one evicted.
    KeepWithinBudget(*renderer, frame);
}

// A scaling goes from unknown to remembered to made. First asked for in frame 10, it returns null;
// asked again in 11, it is made. Asked again only in 15, it still returns null, but a request in
// 16 then makes it.
const Stretch* TextureSlots::ScaledCopy(const RendererToken& renderer, SDL_Texture* base, const int part[4],
                                        int dw, int dh, uint64_t frame, const std::function<Stretch()>& make,
                                        bool now) {
    Slot* slot = nullptr;
    for (auto& s : slots_)
        if (s.texture == base && s.rendererId == *renderer && !s.renderer.expired()) slot = &s;
    if (!slot) return nullptr;
    // Only the epoch is renewed here; the slot's lastUse is left to the Find methods and Add.
    slot->epoch = g_epoch;
    auto& list = slot->scaled;
    const auto same = [&](const Scaled& c) {
        return c.w == dw && c.h == dh && std::memcmp(c.part, part, sizeof c.part) == 0;
    };
    // Skips the requested scaling, so trimming cannot drop the copy about to be returned. Both
    // callers count entries first, which guarantees a match and keeps erase from getting end().
    auto oldest = [&](bool made) {
        auto found = list.end();
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((it->stretch.texture != nullptr) == made && !same(*it) &&
                (found == list.end() || it->lastUse < found->lastUse))
                found = it;
        return found;
    };
    auto it = std::find_if(list.begin(), list.end(), same);
    if (it == list.end()) {
        // First time asked: remembered, the oldest remembered size making room.
        size_t asked = 0;
        for (const auto& c : list) asked += c.stretch.texture == nullptr;
        if (asked >= ASKED_PER_SLOT) list.erase(oldest(false));
        list.push_back({{part[0], part[1], part[2], part[3]}, dw, dh, {}, frame});
        if (!now) return nullptr;
        it = std::prev(list.end());
    }
    // Asked again in the same frame or the next: it is being held. A size an animation comes back
    // to now and then makes none.
    const bool held = frame <= it->lastUse + 1;
    // Stamped after `held` has read the old value, and even when no copy is made, so that the next
    // frame's request counts as held.
    it->lastUse = frame;
    if (it->stretch.texture) return &it->stretch;
    if (!held && !now) return nullptr;
    // If this yields no texture, the entry stays as merely asked for, and a later held request
    // calls `make` again.
    it->stretch = make();
    if (!it->stretch.texture) return nullptr;
    size_t made = 0;
    for (const auto& c : list) made += c.stretch.texture != nullptr;
    if (made > SCALED_PER_SLOT) {
        auto drop = oldest(true);
        SDL_DestroyTexture(drop->stretch.texture);
        list.erase(drop);
    }
    // The erase above may have moved the entry, so it is looked up again.
    return &std::find_if(list.begin(), list.end(), same)->stretch;
}

// For 100 x 50 and a factor of 1.5, copies from 100 x 50 up to 150 x 75 qualify, and the smallest
// area wins. The found size is written only on success.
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

SDL_Texture* TextureSlots::FindNearest(const RendererToken& renderer, int w, int h, bool anyShape,
                                       uint64_t frame, int* foundW, int* foundH) {
    DropDead();
    const float aspect = float(w) / float(std::max(h, 1));
    // How far a copy is from w x h: its larger ratio of sides, either way.
    const auto off = [&](const Slot& s) {
        // The logarithm makes twice the size and half the size equally far, and the worse side
        // counts.
        return std::max(std::fabs(std::log(float(s.w) / float(std::max(w, 1)))),
                        std::fabs(std::log(float(s.h) / float(std::max(h, 1)))));
    };
    Slot* best = nullptr;
    for (auto& s : slots_) {
        if (s.rendererId != *renderer || s.h <= 0) continue;
        // For a 200 x 100 request the aspect is 2, so ratios between about 1.9 and 2.1 pass.
        if (!anyShape && std::fabs(float(s.w) / float(s.h) - aspect) > 0.05f * aspect)
            continue;  // would distort
        if (!best || off(s) < off(*best)) best = &s;
    }
    if (!best) return nullptr;
    best->lastUse = frame;
    best->epoch = g_epoch;
    *foundW = best->w;
    *foundH = best->h;
    return best->texture;
}

// A miss already noted in this frame must not hide the one before it: with misses in 5 and 9,
// asking in 9 gives 5 and asking in 10 gives 9.
uint64_t TextureSlots::MissBefore(const RendererToken& renderer, uint64_t frame) const {
    for (const Misses& m : misses_)
        if (m.renderer == *renderer) return m.last < frame ? m.last : m.earlier;
    return 0;
}

void TextureSlots::NoteMiss(const RendererToken& renderer, uint64_t frame) {
    for (Misses& m : misses_)
        if (m.renderer == *renderer) {
            // Several misses in one frame count once; otherwise `earlier` would become this same
            // frame.
            if (m.last != frame) m.earlier = m.last, m.last = frame;
            return;
        }
    if (misses_.size() >= 4) misses_.erase(misses_.begin());  // renderers come and go
    misses_.push_back({*renderer, frame, 0});
}

size_t TextureSlots::Count() {
    DropDead();
    return slots_.size();
}

void TextureSlots::Clear() {
    for (auto& s : slots_)
        if (!s.renderer.expired()) Free(s);
    slots_.clear();
}

TextureSlots::Usage TextureSlots::UsageOf(const Slot& s) {
    Usage u{1, BytesOf(s.texture)};
    for (const auto& c : s.scaled)
        if (c.stretch.texture) ++u.textures, u.bytes += BytesOf(c.stretch.texture);
    return u;
}

TextureSlots::Usage TextureSlots::Total() {
    Usage total;
    for (TextureSlots* t : Registry()) {
        t->DropDead();
        for (const Slot& s : t->slots_) {
            const Usage u = UsageOf(s);
            total.textures += u.textures, total.bytes += u.bytes;
        }
    }
    return total;
}

void TextureSlots::SetBudget(uint64_t bytes) {
    g_budget = bytes;
}

uint64_t TextureSlots::Budget() {
    return g_budget;
}

// The budget is per renderer, summed over all images, so adding to one image can evict another's
// copies.
void TextureSlots::KeepWithinBudget(uint64_t rendererId, uint64_t frame) {
    uint64_t bytes = 0;
    for (TextureSlots* t : Registry())
        for (const Slot& s : t->slots_)
            if (s.rendererId == rendererId && !s.renderer.expired()) bytes += UsageOf(s).bytes;
    while (bytes > g_budget) {
        // The least recently drawn copy of this renderer that the last two frames did not use.
        TextureSlots* owner = nullptr;
        size_t at = 0;
        for (TextureSlots* t : Registry())
            for (size_t i = 0; i < t->slots_.size(); ++i) {
                const Slot& s = t->slots_[i];
                // In frame 10 a copy used in 9 stays and one used in 8 may go. Adding 2 to
                // lastUse, not subtracting it from the unsigned `frame`, avoids wrapping in the
                // first frames.
                if (s.rendererId != rendererId || s.renderer.expired() || s.lastUse + 2 > frame) continue;
                if (!owner || s.lastUse < owner->slots_[at].lastUse) owner = t, at = i;
            }
        if (!owner) return;  // everything is on screen: over budget until the picture changes
        Slot& s = owner->slots_[at];
        // Clamped, because an unsigned wrap would keep the loop evicting.
        bytes -= std::min(bytes, UsageOf(s).bytes);
        Free(s);
        owner->slots_.erase(owner->slots_.begin() + std::ptrdiff_t(at));
    }
}

// Makes every slot stale until its next hit, so DropStale has to wait until the new scene has
// drawn, or it frees everything.
void TextureSlots::NewEpoch() {
    ++g_epoch;
}

TextureSlots::Usage TextureSlots::DropStale() {
    Usage freed;
    for (TextureSlots* t : Registry()) {
        // Must come first, since the loop below frees textures without checking that their
        // renderer lives.
        t->DropDead();
        std::erase_if(t->slots_, [&](Slot& s) {
            if (s.epoch == g_epoch) return false;
            const Usage u = UsageOf(s);
            freed.textures += u.textures, freed.bytes += u.bytes;
            Free(s);
            return true;
        });
    }
    return freed;
}

}  // namespace host
