#pragma once
// GPU copies of one image, one per (renderer, pixel size). A renderer frees its own textures when
// it is destroyed, so each slot remembers its renderer through a weak token and is only freed
// here while that renderer still lives.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct SDL_Texture;

namespace host {

using RendererToken = std::shared_ptr<const uint64_t>;

// A picture's raster stretched to the size it is drawn at, kept as the box of it that is not fully
// transparent, which is all a blended copy needs to touch: the box's place in the drawn size and
// its size (w == 0: nothing is visible).
struct Stretch {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
};

class TextureSlots {
  public:
    TextureSlots();
    TextureSlots(const TextureSlots&) = delete;
    TextureSlots& operator=(const TextureSlots&) = delete;
    ~TextureSlots();

    SDL_Texture* Find(const RendererToken& renderer, int w, int h, uint64_t frame);
    // Keeps at most `maxPerRenderer` sizes for one renderer, dropping the least recently used.
    void Add(const RendererToken& renderer, int w, int h, SDL_Texture* texture, uint64_t frame,
             size_t maxPerRenderer);
    // The smallest copy for `renderer` at least w x h and at most `maxFactor` times that.
    SDL_Texture* FindCovering(const RendererToken& renderer, int w, int h, float maxFactor, uint64_t frame,
                              int* foundW, int* foundH);
    // A copy of the slot's texture `base`, its part (x, y, w, h) scaled to dw x dh, made by
    // `make` when that scaling is asked for again in the same frame or the next: a size an
    // animation passes through is drawn scaled by the caller as before and costs no copy. Null:
    // none (yet).
    // The pointer lives until the next call. With `now`, it is made on the first request.
    const Stretch* ScaledCopy(const RendererToken& renderer, SDL_Texture* base, const int part[4], int dw,
                              int dh, uint64_t frame, const std::function<Stretch()>& make, bool now = false);
    // The copy for `renderer` nearest to w x h in size, whatever its size; of about that shape
    // unless `anyShape` (a picture drawn stretched, whose every raster is the same drawing scaled).
    SDL_Texture* FindNearest(const RendererToken& renderer, int w, int h, bool anyShape, uint64_t frame,
                             int* foundW, int* foundH);
    // The last frame before `frame` in which a renderer had to make a copy at a new size (0: none).
    uint64_t MissBefore(const RendererToken& renderer, uint64_t frame) const;
    void NoteMiss(const RendererToken& renderer, uint64_t frame);
    // Live slots of all renderers.
    size_t Count();
    void Clear();

    // ---- every image's copies together: a budget and a trim on scene change ----
    struct Usage {
        size_t textures = 0;
        uint64_t bytes = 0;
    };
    // Copies of live renderers (scaled copies included), over all images.
    static Usage Total();
    // When one renderer's copies pass this many bytes, Add frees its least recently drawn ones
    // (never one drawn in the last two frames): they are made again when next drawn.
    static void SetBudget(uint64_t bytes);
    static uint64_t Budget();
    // Far above what a screen draws at 540 x 960 (a level's copies are 12 to 20 MB): a bound for
    // larger screens and runaway caches, while the scene change does the everyday trimming.
    static constexpr uint64_t DEFAULT_BUDGET = 128ull << 20;
    // Starts a new epoch (a scene change); DropStale frees every copy not drawn since.
    static void NewEpoch();
    static Usage DropStale();

  private:
    struct Scaled {
        int part[4], w, h;
        Stretch stretch;  // no texture while only asked for once
        uint64_t lastUse;
    };
    struct Slot {
        std::weak_ptr<const uint64_t> renderer;
        uint64_t rendererId;
        int w, h;
        SDL_Texture* texture;
        uint64_t lastUse;
        std::vector<Scaled> scaled;
        uint64_t epoch;  // the epoch it was last drawn in
    };
    void DropDead();
    static void Free(Slot& s);
    static Usage UsageOf(const Slot& s);
    static void KeepWithinBudget(uint64_t rendererId, uint64_t frame);
    std::vector<Slot> slots_;
    struct Misses {
        uint64_t renderer, last, earlier;  // the frames of the last two misses
    };
    std::vector<Misses> misses_;
};

}  // namespace host
