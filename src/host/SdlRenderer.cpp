#include "host/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host/DrawScene.h"
#include "host/Log.h"
#include "host/Pictures.h"

namespace host {
namespace {

// Sizes kept per picture and renderer before the least recently drawn is dropped.
constexpr size_t RASTERS_PER_PICTURE = 8;
// Composing the frame's still start into a texture pays off only past a few pictures: below
// this many drawing calls it is drawn directly.
constexpr size_t MIN_COMPOSED_DRAWS = 16;
// A picture that needed a new raster this many frames after its last one is taken as animated.
constexpr uint64_t ANIMATED_FRAMES = 10;
// Frames after which a bigger raster of an animated picture made on a worker is taken.
constexpr uint64_t GROW_FRAMES = 6;
// Separate boxes a frame's changes are drawn again in, at most.
constexpr size_t MAX_DAMAGE_BOXES = 8;

RendererToken NewToken() {
    static std::atomic<uint64_t> next{1};
    return std::make_shared<const uint64_t>(next++);
}

Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A streaming texture of the software renderer: its pixels are the renderer's own surface, which
// locking hands out without a copy, so the engine's routines read and write them directly.
SDL_Texture* NewStreaming(SDL_Renderer* r, int w, int h) {
    return SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, std::max(1, w),
                             std::max(1, h));
}

soft::Pixels PixelsOf(SDL_Texture* t) {
    void* px = nullptr;
    int pitch = 0, w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 ||
        SDL_LockTexture(t, nullptr, &px, &pitch) != 0)
        return {};
    SDL_UnlockTexture(t);  // nothing to write back: the pointer is the surface's
    return {static_cast<uint32_t*>(px), w, h, pitch / 4};
}

// `part` of `from` stretched into the w x h pixels at `out` by SDL's linear stretch.
bool StretchLinear(soft::ConstPixels from, const SDL_Rect& part, uint32_t* out, int w, int h) {
    if (!from.data) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(from.data), from.w, from.h, 32,
                                                        from.stride * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(out, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = s && d && SDL_SoftStretchLinear(s, &part, d, nullptr) == 0;
    if (s) SDL_FreeSurface(s);
    if (d) SDL_FreeSurface(d);
    return ok;
}

SDL_Texture* Upload(SDL_Renderer* r, SDL_Surface* s, bool streaming) {
    SDL_Texture* t = nullptr;
    if (streaming) {
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        t = argb ? NewStreaming(r, argb->w, argb->h) : nullptr;
        if (t && SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (argb && argb != s) SDL_FreeSurface(argb);
    } else {
        t = SDL_CreateTextureFromSurface(r, s);
    }
    if (!t) {
        Log::Warn("texture upload failed: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A texture made from a surface (text, generated images). It keeps a copy of the pixels so any
// renderer can draw it, including one made after it.
class SdlTexture final : public Texture, public std::enable_shared_from_this<SdlTexture> {
  public:
    explicit SdlTexture(SDL_Surface* copy) : pixels_(copy) {}
    ~SdlTexture() override {
        slots_.Clear();
        SDL_FreeSurface(pixels_);
    }
    int width() const override { return pixels_->w; }
    int height() const override { return pixels_->h; }
    TextureSlots& slots() const { return slots_; }
    SDL_Texture* For(SdlRenderer& r) const {
        if (SDL_Texture* t = slots_.Find(r.token(), 0, 0, r.frame())) return t;
        SDL_Texture* t = Upload(r.sdl(), pixels_, r.ownsPixels());
        if (t) slots_.Add(r.token(), 0, 0, t, r.frame(), 1);
        return t;
    }

  private:
    SDL_Surface* pixels_;
    mutable TextureSlots slots_;
};

// Rasterisers leave fully transparent pixels black. Filtering mixes them into the edges, which
// turns the rim of a small picture dark; giving them the colour of a visible neighbour (alpha
// stays 0) keeps edges clean. Two passes cover what linear filtering reaches.
SDL_Surface* BleedEdges(SDL_Surface* in) {
    SDL_Surface* s = in->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? in
                         : SDL_ConvertSurfaceFormat(in, SDL_PIXELFORMAT_ARGB8888, 0);
    if (s != in) SDL_FreeSurface(in);
    if (!s || SDL_LockSurface(s) != 0) return s;
    const int w = s->w, h = s->h;
    std::vector<Uint32> src(size_t(w) * size_t(h));
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            std::memcpy(&src[size_t(y) * size_t(w)], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        size_t(w) * 4);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                const Uint32 p = src[size_t(y) * size_t(w) + size_t(x)];
                if ((p >> 24) != 0 || (p & 0xffffffu) != 0) continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const Uint32 q = src[size_t(ny) * size_t(w) + size_t(nx)];
                        if ((q >> 24) == 0 && (q & 0xffffffu) == 0) continue;
                        r += (q >> 16) & 0xff, g += (q >> 8) & 0xff, b += q & 0xff, ++n;
                    }
                if (n) row[x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
            }
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

// The raster size of `src` drawn at `want` when it is not being animated.
void BaseRasterSize(const PictureSource& src, Vec2 want, bool stretch, Vec2 output, int* w, int* h) {
    const Vec2 nat = src.size();
    int tw = int(nat.x), th = int(nat.y);
    if (src.isVector()) {
        const float sx = std::fabs(want.x) / nat.x, sy = std::fabs(want.y) / nat.y;
        if (stretch && std::fabs(sx - sy) > 0.02f * std::max(sx, sy)) {
            // Drawn stretched (beams, bars): rasterised in that shape, each side rounded up. A
            // strip longer than the screen (a rocket's trail) is rasterised no longer than the
            // screen and drawn stretched: most of it is off the screen anyway.
            const auto side = [](float drawn, float screen) {
                const float cap = screen > 0 ? screen : drawn;
                return RoundUpRasterSize(int(std::ceil(std::min(std::fabs(drawn), cap) - 0.01f)));
            };
            tw = side(want.x, output.x);
            th = side(want.y, output.y);
        } else {
            // Rasterise at the drawn size, keeping the picture's aspect; the long side is rounded
            // up so small changes of size share a raster.
            const float scale = std::max(sx, sy);
            const bool wide = nat.x >= nat.y;
            const float longSide = (wide ? nat.x : nat.y) * scale;
            const int lp = RoundUpRasterSize(int(std::ceil(longSide - 0.01f)));
            const float k = float(lp) / (wide ? nat.x : nat.y);
            tw = wide ? lp : std::max(1, int(std::lround(nat.x * k)));
            th = wide ? std::max(1, int(std::lround(nat.y * k))) : lp;
        }
    }
    *w = tw;
    *h = th;
}

// The box around `d` turned by `degrees` clockwise about its point `pivot` (fractions of its size).
Rect TurnedBox(const Rect& d, Vec2 pivot, float degrees) {
    const double rad = double(degrees) * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(rad)), s = float(std::sin(rad));
    const float px = d.x + pivot.x * d.w, py = d.y + pivot.y * d.h;
    float x0 = px, y0 = py, x1 = px, y1 = py;
    for (const Vec2 k :
         {Vec2{d.x, d.y}, Vec2{d.x + d.w, d.y}, Vec2{d.x, d.y + d.h}, Vec2{d.x + d.w, d.y + d.h}}) {
        const float qx = k.x - px, qy = k.y - py;
        const float X = px + c * qx - s * qy, Y = py + s * qx + c * qy;
        x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// BRIXEL_RASTER_LOG=1: every raster made while drawing, on stderr, to find what rasterises mid-animation.
bool TraceRasters() {
    static const bool on = std::getenv("BRIXEL_RASTER_LOG") != nullptr;
    return on;
}

std::atomic<uint64_t> madeWhileDrawing{0};

// A frame's new raster: counted unless it was made ahead. `ahead` is looked up before it is taken.
void CountRaster(bool ahead) {
    if (!ahead) madeWhileDrawing.fetch_add(1, std::memory_order_relaxed);
}
const char* AheadNote(bool ahead) {
    return ahead ? ", made ahead" : "";
}

// The renderer that draws frames now (the latest made), for sizes asked for ahead.
std::atomic<const SdlRenderer*> drawing{nullptr};

// Runs fn(band) for bands 0..n-1 on a few long-lived threads and the caller's.
class BandPool {
  public:
    static BandPool& Get() {
        // Never torn down: its threads wait until the process ends, forked or not.
        static BandPool* pool = new BandPool();
        return *pool;
    }
    size_t threads() const { return workers_.size() + 1; }
    void Run(size_t n, const std::function<void(size_t)>& fn) {
        // A forked child (the bot's and the soak's workers) has none of the parent's threads.
        if (workers_.empty() || n < 2 || ::getpid() != owner_) {
            for (size_t i = 0; i < n; ++i) fn(i);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fn_ = &fn;
            bands_ = n;
            next_ = 0;
            busy_ = workers_.size();
            ++generation_;
        }
        wake_.notify_all();
        Work();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return busy_ == 0; });
        fn_ = nullptr;
    }

  private:
    BandPool() : owner_(::getpid()) {
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
        HoldRasterFormats();  // the threads rasterise too
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const unsigned extra = std::min(cores, 8u) - 1;
        for (unsigned i = 0; i < extra; ++i) workers_.emplace_back([this] { Loop(); });
#endif
    }
    void Work() {
        for (;;) {
            const size_t i = next_.fetch_add(1);
            if (i >= bands_) return;
            (*fn_)(i);
        }
    }
    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
            }
            Work();
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(size_t)>* fn_ = nullptr;
    std::atomic<size_t> next_{0};
    size_t bands_ = 0, busy_ = 0;
    uint64_t generation_ = 0;
    pid_t owner_;
};

// The box (inclusive corners) around the pixels of w x h that are not fully clear; x1 < 0: none.
struct Corners {
    int x0, y0, x1, y1;
};
Corners VisibleBox(const Uint32* px, int w, int h) {
    Corners b{w, h, -1, -1};
    for (int y = 0; y < h; ++y) {
        const Uint32* row = px + size_t(y) * size_t(w);
        int first = 0;
        while (first < w && (row[first] >> 24) == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while ((row[last] >> 24) == 0) --last;
        b.x0 = std::min(b.x0, first), b.x1 = std::max(b.x1, last);
        b.y0 = std::min(b.y0, y), b.y1 = y;
    }
    return b;
}

SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync, bool softwareFallback) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!r->renderer_ && !softwareFallback) return nullptr;
    if (!r->renderer_) {
        Log::Warn("no accelerated renderer ({}), using the software renderer", SDL_GetError());
        r->renderer_ =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        r->software_ = true;
    }
    if (!r->renderer_)
        throw std::runtime_error(std::string("SDL renderer could not start: ") + SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
        r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info("renderer: {}{}", info.name, (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->token_ = NewToken();
    drawing.store(r.get());
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
    SDL_Surface* s = NewSurface(width, height);
    if (!s) throw std::runtime_error(std::string("offscreen surface could not be made: ") + SDL_GetError());
    auto r = ForSurface(s);
    r->ownSurface_ = s;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForSurface(SDL_Surface* target) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->renderer_ = SDL_CreateSoftwareRenderer(target);
    if (!r->renderer_)
        throw std::runtime_error(std::string("software renderer could not start: ") + SDL_GetError());
    r->target_ = target;
    r->software_ = true;
    // The engine's own routines need 32-bit pixels they can reach; anything else is SDL's to draw.
    const Uint32 f = target->format->format;
    r->own_ = (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) && !SDL_MUSTLOCK(target);
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->token_ = NewToken();
    drawing.store(r.get());
    return r;
}

SdlRenderer::~SdlRenderer() {
    const SdlRenderer* self = this;
    drawing.compare_exchange_strong(self, nullptr);
    // Textures cached in pictures see the token die and forget this renderer's copies, which
    // SDL frees with the renderer.
    for (auto* jobs : {&pending_, &early_})
        for (WorkerRaster& j : *jobs)
            if (SDL_Surface* s = j.result.get()) SDL_FreeSurface(s);
    token_.reset();
    if (prefix_) SDL_DestroyTexture(prefix_);
    if (base_) SDL_DestroyTexture(base_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (ownSurface_) SDL_FreeSurface(ownSurface_);
}

Vec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    if (target_) return {float(target_->w), float(target_->h)};
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderer::Invalidate() {
    lastValid_ = false;
    targetIntact_ = false;
}

bool SdlRenderer::RenderFrame(bool skipUnchanged) {
    ++frame_;
    commands_.clear();
    firstUnsafe_ = SIZE_MAX;
    clips_.clear();
    recording_ = true;
    DrawScene(*this);
    recording_ = false;
    clips_.clear();
    PrepareRasters();
    SettleGrown();

    const Vec2 size = OutputSize();
    if (size != prefixSize_) {
        if (prefix_) SDL_DestroyTexture(prefix_);
        if (base_) SDL_DestroyTexture(base_);
        prefix_ = base_ = nullptr;
        prefixLength_ = baseLength_ = 0;
        prefixIsBase_ = false;
        lastValid_ = false;
        prefixSize_ = size;
        // Made now, with the new size's first frame, which is slow anyway: the next frame, which
        // composes what held, then only draws. The prefix is made when it is more than the base.
        base_ = NewCanvas();
    }
    // How far this frame begins exactly as the last one did.
    size_t common = 0;
    if (lastValid_) {
        const size_t n = std::min({commands_.size(), firstUnsafe_, last_.size(), lastSafe_});
        while (common < n && commands_[common] == last_[common]) ++common;
    }
    if (skipUnchanged && lastValid_ && common == commands_.size() && common == last_.size()) return false;
    freshStart_ = !lastValid_ || common == 0;

    // Only what has held for the last few frames is composed: a start that changes a little
    // every frame (something moving under the rest) would otherwise be composed again and again.
    // A frame that shares nothing with the one before (the first of a scene, a new size) ends
    // the history: what holds from it to the next frame is composed at once, not after a few.
    if (!lastValid_ || common == 0)
        recentCommon_.fill(SIZE_MAX);
    else
        recentCommon_[recentAt_++ % recentCommon_.size()] = common;
    size_t held = common;
    for (size_t c : recentCommon_) held = std::min(held, c);
    // The base (what was composed from the frame's first call) outlives changes above it, so
    // that something moving over the background does not draw the background again.
    if (baseLength_ > 0 && common < baseLength_) baseLength_ = 0;
    size_t start = 0;
    if ((prefix_ || prefixIsBase_) && prefixLength_ > 0 && common >= prefixLength_) {
        // The composed start still holds; what else held goes on top of it.
        if (held > prefixLength_ &&
            ComposeInto(prefix_, prefixLength_, held, prefixIsBase_ ? base_ : nullptr)) {
            prefixLength_ = held;
            prefixIsBase_ = false;
        }
        start = prefixLength_;
    } else if (baseLength_ > 0 && held >= baseLength_) {
        prefixLength_ = 0;
        prefixIsBase_ = held == baseLength_;  // the start is the base itself: no copy of it
        if (prefixIsBase_ || ComposeInto(prefix_, baseLength_, held, base_)) start = prefixLength_ = held;
    } else {
        prefixLength_ = 0;
        prefixIsBase_ = false;
        size_t draws = 0;
        for (size_t i = 0; i < held; ++i)
            draws +=
                commands_[i].kind != Command::Kind::PushClip && commands_[i].kind != Command::Kind::PopClip;
        if (draws >= MIN_COMPOSED_DRAWS && ComposeInto(base_, 0, held)) {
            baseLength_ = held;
            prefixIsBase_ = true;
            start = prefixLength_ = held;
        }
    }
    if (own_) {
        AimAtTarget();
        batching_ = true;
    } else {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    std::vector<PixelBox> damage;
    bool drawn = false;
    if (Damage(common, &damage)) {
        // Only what changed is drawn again, over the last frame: in each damaged box the still
        // start is copied back and what lies above it drawn, cut to the box. Every copy's pixels
        // inside a cut are those of the whole copy, so the frame is exactly what a full drawing
        // gives; the boxes do not overlap, so each pixel is drawn once.
        repairing_ = true;
        inexact_ = false;
        for (const PixelBox& b : damage) {
            const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
            if (own_) {
                PutBackStart(b, start > 0);
            } else if (start > 0) {
                SDL_SetTextureBlendMode(StartTexture(), SDL_BLENDMODE_NONE);
                SDL_RenderCopy(renderer_, StartTexture(), &r, &r);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderFillRect(renderer_, &r);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            }
        }
        clips_.clear();
        for (size_t i = 0; i < start; ++i) StepClips(commands_[i]);
        for (size_t i = start; i < commands_.size() && !inexact_ && !damage.empty(); ++i) {
            const Command& c = commands_[i];
            if (c.kind == Command::Kind::PushClip || c.kind == Command::Kind::PopClip) {
                StepClips(c);
                continue;
            }
            const PixelBox reach = Reach(c, clips_.empty() ? nullptr : &clips_.back());
            for (const PixelBox& b : damage) {
                if (!b.Overlaps(reach)) continue;
                damage_ = b;
                ApplyClip();
                Execute(c);
            }
        }
        repairing_ = false;
        drawn = !inexact_;
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    changed_.whole = !drawn;
    changed_.boxes.clear();
    if (drawn)
        for (const PixelBox& b : damage) changed_.boxes.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    if (!drawn) {
        if (own_) {
            PutBackStart({0, 0, canvas_.w, canvas_.h}, start > 0);
        } else if (start > 0) {
            SDL_SetTextureBlendMode(StartTexture(), SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, StartTexture(), nullptr, nullptr);
        } else {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        ExecuteRange(start, commands_.size());
    }
    FlushOps();
    batching_ = false;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    last_.swap(commands_);
    commands_.clear();
    lastSafe_ = firstUnsafe_;
    lastValid_ = true;
    targetIntact_ = true;
    return true;
}

SdlRenderer::PixelBox SdlRenderer::Reach(const Command& c, const Rect* clip) const {
    Rect b = c.params.dst;
    switch (c.kind) {
        case Command::Kind::Picture:
        case Command::Kind::Texture: {
            Vec2 pivot = c.params.pivot;
            if (b.w < 0) b = {b.x + b.w, b.y, -b.w, b.h}, pivot.x = 1 - pivot.x;
            if (b.h < 0) b = {b.x, b.y + b.h, b.w, -b.h}, pivot.y = 1 - pivot.y;
            if (c.params.angle == 0 && !c.params.flipX && !c.params.flipY) break;
            // Turned or mirrored copies are sampled between pixels: their edge fades over half a
            // source pixel beyond the rectangle, which is several target pixels when enlarged.
            Vec2 source = c.want;
            if (c.kind == Command::Kind::Texture) {
                auto* t = static_cast<const SdlTexture*>(c.keep.get());
                source = {float(t->width()), float(t->height())};
            }
            if (c.params.srcUV) source = {source.x * c.params.srcUV->w, source.y * c.params.srcUV->h};
            const float edge =
                source.x > 0 && source.y > 0 ? 0.5f * std::max(b.w / source.x, b.h / source.y) : 0.0f;
            if (c.params.angle != 0) b = TurnedBox(b, pivot, c.params.angle);
            b = {b.x - edge, b.y - edge, b.w + 2 * edge, b.h + 2 * edge};
            break;
        }
        case Command::Kind::Fill:
            break;
        case Command::Kind::Line: {
            const float x0 = std::min(b.x, b.w), x1 = std::max(b.x, b.w);
            const float y0 = std::min(b.y, b.h), y1 = std::max(b.y, b.h);
            const float pad = c.params.angle;
            b = {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
            break;
        }
        default:
            return {};
    }
    // Whole pixels, with room for the renderer's rounding.
    PixelBox p{int(std::floor(b.x)) - 2, int(std::floor(b.y)) - 2, int(std::ceil(b.x + b.w)) + 2,
               int(std::ceil(b.y + b.h)) + 2};
    const Vec2 size = OutputSize();
    PixelBox area{0, 0, int(size.x), int(size.y)};
    if (clip) {
        area.x0 = std::max(area.x0, int(std::floor(clip->x)));
        area.y0 = std::max(area.y0, int(std::floor(clip->y)));
        area.x1 = std::min(area.x1, int(std::ceil(clip->x + clip->w)));
        area.y1 = std::min(area.y1, int(std::ceil(clip->y + clip->h)));
    }
    p = {std::max(p.x0, area.x0), std::max(p.y0, area.y0), std::min(p.x1, area.x1), std::min(p.y1, area.y1)};
    return p.Empty() ? PixelBox{} : p;
}

bool SdlRenderer::Damage(size_t common, std::vector<PixelBox>* boxes) const {
    // Only a target of the renderer's own keeps the last frame for sure.
    if (!software_ || !target_ || !targetIntact_ || !lastValid_ || firstUnsafe_ != SIZE_MAX ||
        lastSafe_ != SIZE_MAX)
        return false;
    const size_t n = commands_.size(), m = last_.size();
    size_t suffix = 0;
    while (suffix < n - common && suffix < m - common && commands_[n - 1 - suffix] == last_[m - 1 - suffix])
        ++suffix;
    // Boxes that do not overlap, few enough that going over the record for each costs little.
    auto& all = *boxes;
    all.clear();
    const auto join = [](const PixelBox& a, const PixelBox& b) {
        return PixelBox{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                        std::max(a.y1, b.y1)};
    };
    const auto area = [](const PixelBox& b) { return int64_t(b.x1 - b.x0) * int64_t(b.y1 - b.y0); };
    auto add = [&](PixelBox b) {
        if (b.Empty()) return;
        for (;;) {
            auto it = std::find_if(all.begin(), all.end(), [&](const PixelBox& o) { return o.Overlaps(b); });
            if (it == all.end() && all.size() >= MAX_DAMAGE_BOXES) {
                // One too many: joined to the one it grows least.
                it = std::min_element(all.begin(), all.end(), [&](const PixelBox& x, const PixelBox& y) {
                    return area(join(x, b)) - area(x) < area(join(y, b)) - area(y);
                });
            }
            if (it == all.end()) break;
            b = join(*it, b);
            all.erase(it);
        }
        all.push_back(b);
    };
    // The clips open at the first difference are the same in both records.
    std::vector<Rect> now, before;
    auto step = [](std::vector<Rect>& clips, const Command& c) {
        if (c.kind == Command::Kind::PushClip) clips.push_back(c.params.dst);
        if (c.kind == Command::Kind::PopClip && !clips.empty()) clips.pop_back();
    };
    for (size_t i = 0; i < common; ++i) step(now, commands_[i]);
    before = now;
    const auto isClip = [](const Command& c) {
        return c.kind == Command::Kind::PushClip || c.kind == Command::Kind::PopClip;
    };
    if (n == m) {
        // As many records as before: compared pair by pair.
        for (size_t i = common; i < n - suffix; ++i) {
            const Command &a = commands_[i], &b = last_[i];
            if (isClip(a) || isClip(b)) {
                if (!(a == b)) return false;  // what the clip covers may have changed anywhere
                step(now, a);
                continue;
            }
            if (a == b) continue;
            add(Reach(a, now.empty() ? nullptr : &now.back()));
            add(Reach(b, now.empty() ? nullptr : &now.back()));
        }
    } else {
        for (size_t i = common; i < n - suffix; ++i) {
            step(now, commands_[i]);
            if (!isClip(commands_[i])) add(Reach(commands_[i], now.empty() ? nullptr : &now.back()));
        }
        for (size_t i = common; i < m - suffix; ++i) {
            step(before, last_[i]);
            if (!isClip(last_[i])) add(Reach(last_[i], before.empty() ? nullptr : &before.back()));
        }
        if (now != before) return false;  // the records after would be clipped otherwise
    }
    return true;
}

SDL_Texture* SdlRenderer::NewCanvas() {
    const int w = std::max(1, int(prefixSize_.x)), h = std::max(1, int(prefixSize_.y));
    return own_ ? NewStreaming(renderer_, w, h)
                : SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
}

void SdlRenderer::RunOp(const Op& o, const soft::Box& band) {
    const soft::Box clip{std::max(o.clip.x0, band.x0), std::max(o.clip.y0, band.y0),
                         std::min(o.clip.x1, band.x1), std::min(o.clip.y1, band.y1)};
    if (clip.Empty()) return;
    switch (o.kind) {
        case Op::Kind::Blend:
            soft::Blend(o.dst, clip, o.src, o.sx, o.sy, o.w, o.h, o.dx, o.dy, o.tint);
            break;
        case Op::Kind::Copy:
            soft::Copy(o.dst, clip, o.src, o.sx, o.sy, o.w, o.h, o.dx, o.dy);
            break;
        case Op::Kind::Placed:
            soft::BlendPlaced(o.dst, clip, o.src, o.part, o.at, o.tint);
            break;
        case Op::Kind::Fill:
            soft::Fill(o.dst, clip, o.part, o.tint);
            break;
        case Op::Kind::Quad:
            soft::FillQuad(o.dst, clip, o.quad, o.tint);
            break;
    }
}

void SdlRenderer::Emit(const Op& op) {
    if (batching_)
        ops_.push_back(op);
    else
        RunOp(op, {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2});
}

std::vector<uint32_t>& SdlRenderer::Scratch(size_t pixels) {
    // Each stretch set out lives until the drawing is carried out.
    if (scratchUsed_ == scratch_.size()) scratch_.emplace_back();
    std::vector<uint32_t>& s = scratch_[scratchUsed_++];
    s.resize(pixels);
    return s;
}

void SdlRenderer::FlushOps() {
    if (ops_.empty()) {
        scratchUsed_ = 0;
        return;
    }
    // The drawing is set out first and carried out in horizontal bands side by side: each band
    // is drawn by one thread, in the order set out, so every pixel ends as drawn in one go.
    int rows = 0;
    uint64_t work = 0;
    for (const Op& o : ops_) {
        rows = std::max(rows, o.dst.h);
        work += uint64_t(std::max(0, o.clip.x1 - o.clip.x0)) * uint64_t(std::max(0, o.clip.y1 - o.clip.y0));
    }
    BandPool& pool = BandPool::Get();
    // A light frame is not worth waking threads for.
    const size_t bands =
        work < 200000 ? 1 : std::min<size_t>(pool.threads() * 2, size_t(std::max(1, rows / 48)));
    const int step = (rows + int(bands) - 1) / int(std::max<size_t>(bands, 1));
    pool.Run(bands, [&](size_t b) {
        const soft::Box band{INT32_MIN / 2, int(b) * step, INT32_MAX / 2,
                             int(b + 1 == bands ? INT32_MAX / 2 : (int(b) + 1) * step)};
        for (const Op& o : ops_) RunOp(o, band);
    });
    ops_.clear();
    scratchUsed_ = 0;
}

void SdlRenderer::AimAtTarget() {
    canvas_ = {static_cast<uint32_t*>(target_->pixels), target_->w, target_->h, target_->pitch / 4};
}

void SdlRenderer::PutBackStart(const PixelBox& b, bool haveStart) {
    const soft::Box box{b.x0, b.y0, b.x1, b.y1};
    if (haveStart)
        Emit(Op::Copy(canvas_, box, PixelsOf(StartTexture()), b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, b.x0,
                      b.y0));
    else
        Emit(Op::Fill(canvas_, box, box, {0, 0, 0, 255}));
}

soft::Box SdlRenderer::CanvasClip() const {
    soft::Box b = repairing_ ? soft::Box{damage_.x0, damage_.y0, damage_.x1, damage_.y1}
                             : soft::Box{0, 0, canvas_.w, canvas_.h};
    if (!clips_.empty()) {
        const SDL_Rect c = ClipPixels();
        b = {std::max(b.x0, c.x), std::max(b.y0, c.y), std::min(b.x1, c.x + c.w), std::min(b.y1, c.y + c.h)};
    }
    return b;
}

bool SdlRenderer::ComposeInto(SDL_Texture*& texture, size_t from, size_t to, SDL_Texture* under) {
    if (!texture && !(texture = NewCanvas())) return false;
    if (own_) {
        const soft::Pixels into = PixelsOf(texture);
        if (!into.data) return false;
        const soft::Pixels was = canvas_;
        const bool wasBatching = batching_;
        FlushOps();  // what was set out for another target first
        batching_ = true;
        canvas_ = into;
        const soft::Box all{0, 0, into.w, into.h};
        if (under)
            Emit(Op::Copy(canvas_, all, PixelsOf(under), 0, 0, into.w, into.h, 0, 0));
        else if (from == 0)
            Emit(Op::Fill(canvas_, all, all, {0, 0, 0, 255}));
        ExecuteRange(from, to);
        FlushOps();
        batching_ = wasBatching;
        canvas_ = was;
        return true;
    }
    if (SDL_SetRenderTarget(renderer_, texture) != 0) return false;
    if (under) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, under, nullptr, nullptr);
    } else if (from == 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    ExecuteRange(from, to);
    return true;
}

void SdlRenderer::StepClips(const Command& c) {
    if (c.kind == Command::Kind::PushClip) clips_.push_back(c.params.dst);
    if (c.kind == Command::Kind::PopClip && !clips_.empty()) clips_.pop_back();
}

void SdlRenderer::ExecuteRange(size_t from, size_t to) {
    // The clips open where the range starts.
    clips_.clear();
    for (size_t i = 0; i < from; ++i) StepClips(commands_[i]);
    ApplyClip();
    for (size_t i = from; i < to; ++i) Execute(commands_[i]);
}

void SdlRenderer::Execute(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Picture: {
            int tw = 0, th = 0;
            auto* picture = static_cast<const PictureSource*>(c.keep.get());
            // Parts of a picture (sliced and filled images) keep the picture's own shape.
            const bool stretch = !c.params.srcUV && !c.params.rasterSize;
            if (SDL_Texture* t = TextureFor(*picture, c.want, &tw, &th, stretch))
                Copy(t, tw, th, c.params, &picture->slots());
            break;
        }
        case Command::Kind::Texture: {
            auto* t = static_cast<const SdlTexture*>(c.keep.get());
            if (SDL_Texture* tex = t->For(*this)) Copy(tex, t->width(), t->height(), c.params, &t->slots());
            break;
        }
        case Command::Kind::Fill: {
            const Color col = c.params.tint;
            const Uint8 a = Byte(col.a);
            if (own_) {
                // Whole pixels as SDL's software renderer takes them: truncated, at least one.
                const Rect& r = c.params.dst;
                const int x = int(r.x), y = int(r.y);
                const soft::Box box{x, y, x + std::max(int(r.w), 1), y + std::max(int(r.h), 1)};
                Emit(Op::Fill(canvas_, CanvasClip(), box, {Byte(col.r), Byte(col.g), Byte(col.b), a}));
                break;
            }
            // Opaque fills need no blending, which the software renderer does pixel by pixel.
            SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, Byte(col.r), Byte(col.g), Byte(col.b), a);
            const Rect& r = c.params.dst;
            const SDL_FRect f{r.x, r.y, r.w, r.h};
            SDL_RenderFillRectF(renderer_, &f);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            break;
        }
        case Command::Kind::Line: {
            const Vec2 a{c.params.dst.x, c.params.dst.y}, b{c.params.dst.w, c.params.dst.h};
            const Vec2 d = b - a;
            const Vec2 n = Vec2{-d.y, d.x} * (c.params.angle * 0.5f / d.Length());
            const Color col = c.params.tint;
            if (own_) {
                const float quad[8] = {a.x + n.x, a.y + n.y, b.x + n.x, b.y + n.y,
                                       b.x - n.x, b.y - n.y, a.x - n.x, a.y - n.y};
                Emit(Op::Quad(canvas_, CanvasClip(), quad,
                              {Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)}));
                break;
            }
            const SDL_Color sc{Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)};
            const SDL_Vertex v[4] = {
                {{a.x + n.x, a.y + n.y}, sc, {0, 0}},
                {{b.x + n.x, b.y + n.y}, sc, {0, 0}},
                {{b.x - n.x, b.y - n.y}, sc, {0, 0}},
                {{a.x - n.x, a.y - n.y}, sc, {0, 0}},
            };
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
            break;
        }
        case Command::Kind::PushClip:
            clips_.push_back(c.params.dst);
            ApplyClip();
            break;
        case Command::Kind::PopClip:
            if (!clips_.empty()) clips_.pop_back();
            ApplyClip();
            break;
    }
}

void SdlRenderer::Present() {
    SDL_RenderPresent(renderer_);
}

SDL_Surface* SdlRenderer::ReadFrame() {
    if (target_) {
        SDL_Surface* copy = NewSurface(target_->w, target_->h);
        if (copy) {
            SDL_SetSurfaceBlendMode(target_, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(target_, nullptr, copy, nullptr);
        }
        return copy;
    }
    const Vec2 size = OutputSize();
    SDL_Surface* s = NewSurface(int(size.x), int(size.y));
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        Log::Warn("reading the frame failed: {}", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool SdlRenderer::SaveFrame(const std::string& path) {
    SDL_Surface* s = ReadFrame();
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Warn("screenshot {} could not be saved: {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// ---- drawing ------------------------------------------------------------------------------

bool SdlRenderer::OffClip(const Rect& d, float angle) const {
    Rect area = clips_.empty() ? Rect{0, 0, OutputSize().x, OutputSize().y} : clips_.back();
    Rect b = d;
    if (b.w < 0) b = {b.x + b.w, b.y, -b.w, b.h};
    if (b.h < 0) b = {b.x, b.y + b.h, b.w, -b.h};
    if (angle != 0) {
        // Turned about any point of it, the rectangle stays within the circle about that point
        // through its farthest corner; the point is not known here, so the farthest is assumed.
        const float r = std::sqrt(b.w * b.w + b.h * b.h);
        b = {b.x - r, b.y - r, b.w + 2 * r, b.h + 2 * r};
    }
    if (repairing_ && (b.x > float(damage_.x1) || b.y > float(damage_.y1) || b.x + b.w < float(damage_.x0) ||
                       b.y + b.h < float(damage_.y0)))
        return true;
    return b.x > area.x + area.w || b.y > area.y + area.h || b.x + b.w < area.x || b.y + b.h < area.y;
}

bool SdlRenderer::NewRaster(const PictureSource& src, Vec2 want, bool stretch, int* w, int* h) {
    if (!src.isVector()) return false;
    BaseRasterSize(src, want, stretch, OutputSize(), w, h);
    TextureSlots& slots = src.slots();
    const uint64_t before = slots.MissBefore(token_, frame_);
    if (before > 0 && frame_ - before <= ANIMATED_FRAMES) return false;  // TextureFor's to make
    return slots.Find(token_, *w, *h, frame_) == nullptr;
}

void SdlRenderer::StartRaster(const PictureSource& src, Vec2 want, bool stretch) {
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
    // Started while the frame is still being recorded, so that it is made while the rest is laid
    // out and texts are rendered; PrepareRasters takes it in.
    static const size_t workers = std::max(2u, std::thread::hardware_concurrency()) - 1;
    int w = 0, h = 0;
    if (early_.size() >= workers || !NewRaster(src, want, stretch, &w, &h)) return;
    if (std::any_of(early_.begin(), early_.end(),
                    [&](const WorkerRaster& e) { return e.key == &src && e.w == w && e.h == h; }))
        return;
    const bool ahead = HasRasterAhead(src, w, h);
    if (WorkerRaster job = OnWorker(src, w, h, frame_); job.keep) {
        job.ahead = ahead;
        early_.push_back(std::move(job));
    }
#else
    (void)src, (void)want, (void)stretch;
#endif
}

void SdlRenderer::PrepareRasters() {
    for (WorkerRaster& e : early_) {
        SDL_Surface* s = e.result.get();
        CountRaster(e.ahead);
        if (TraceRasters())
            std::fprintf(stderr, "raster frame %llu %s %dx%d (while recording%s)\n",
                         static_cast<unsigned long long>(frame_),
                         static_cast<const PictureSource*>(e.key)->path().c_str(), e.w, e.h,
                         AheadNote(e.ahead));
        if (!s) continue;  // TextureFor tries again and says why
        auto& src = *static_cast<const PictureSource*>(e.key);
        src.slots().NoteMiss(token_, frame_);
        KeepRaster(src, s, e.w, e.h);
    }
    early_.clear();
    // A frame that brings many new pictures (a scene's first, a popup opening) would rasterise
    // them one after another while drawing; the rest are made side by side first. Only what
    // TextureFor would make the same way: first sizes, not an animation's.
    struct Job {
        const PictureSource* src;
        int w, h;
        SDL_Surface* out = nullptr;
        double ms = 0;
        bool ahead = false;
    };
    std::vector<Job> jobs;
    for (const Command& c : commands_) {
        if (c.kind != Command::Kind::Picture) continue;
        auto* src = static_cast<const PictureSource*>(c.keep.get());
        int w = 0, h = 0;
        if (!NewRaster(*src, c.want, !c.params.srcUV && !c.params.rasterSize, &w, &h)) continue;
        if (std::any_of(jobs.begin(), jobs.end(),
                        [&](const Job& j) { return j.src == src && j.w == w && j.h == h; }))
            continue;
        jobs.push_back({src, w, h, nullptr, 0, HasRasterAhead(*src, w, h)});
    }
    if (jobs.size() < 2) return;
    // On the drawing's own long-lived threads (one in a forked child or without threads).
    // Timed with the standard clock: SDL's sets its base on first use without a lock, and nothing
    // may have used it on the main thread yet.
    BandPool::Get().Run(jobs.size(), [&](size_t i) {
        const auto began = std::chrono::steady_clock::now();
        SDL_Surface* s = jobs[i].src->Rasterise(jobs[i].w, jobs[i].h);
        jobs[i].out = s ? BleedEdges(s) : nullptr;
        jobs[i].ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    });
    for (Job& j : jobs) {
        CountRaster(j.ahead);
        if (TraceRasters())
            std::fprintf(stderr, "raster frame %llu %s %dx%d %.2f ms (side by side%s)\n",
                         static_cast<unsigned long long>(frame_), j.src->path().c_str(), j.w, j.h, j.ms,
                         AheadNote(j.ahead));
        if (!j.out) continue;  // TextureFor tries again and says why
        j.src->slots().NoteMiss(token_, frame_);
        KeepRaster(*j.src, j.out, j.w, j.h);
    }
}

SdlRenderer::WorkerRaster SdlRenderer::OnWorker(const PictureSource& src, int w, int h, uint64_t due) {
    WorkerRaster job;
    std::shared_ptr<const PictureSource> keep = src.weak_from_this().lock();
    if (!keep) return job;  // not shared: nothing would hold it while the worker runs
    job.key = &src;
    job.w = w, job.h = h;
    job.due = due;
    HoldRasterFormats();
    job.result = std::async(std::launch::async, [keep, w, h]() -> SDL_Surface* {
        SDL_Surface* s = keep->Rasterise(w, h);
        return s ? BleedEdges(s) : nullptr;
    });
    job.keep = std::move(keep);
    return job;
}

SDL_Texture* SdlRenderer::KeepRaster(const PictureSource& src, SDL_Surface* s, int w, int h) {
    SDL_Texture* t = Upload(renderer_, s, own_);
    SDL_FreeSurface(s);
    FlushOps();  // adding a raster may free one that drawing set out uses
    if (t) src.slots().Add(token_, w, h, t, frame_, RASTERS_PER_PICTURE);
    return t;
}

SDL_Texture* SdlRenderer::TakeGrown(const PictureSource& src, int tw, int th, int* w, int* h) {
    bool took = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->key != &src || frame_ < it->due) {
            ++it;
            continue;
        }
        // Due: waited for, so that what shows never depends on the worker's speed.
        if (SDL_Surface* s = it->result.get()) KeepRaster(src, s, it->w, it->h);
        it = pending_.erase(it);
        took = true;
    }
    return took ? src.slots().FindCovering(token_, tw, th, 2.0f, frame_, w, h) : nullptr;
}

SDL_Texture* SdlRenderer::GrowInBackground(const PictureSource& src, int tw, int th, bool anyShape, int* w,
                                           int* h) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return nullptr;  // no worker threads: made at once
#else
    // A growing animation (a burst, a flash) needs a bigger raster now and then, and a big one
    // takes longer than a frame. It is made on a worker while the nearest one there is draws
    // scaled, and taken a fixed number of frames later.
    int nw = 0, nh = 0;
    SDL_Texture* meanwhile = src.slots().FindNearest(token_, tw, th, anyShape, frame_, &nw, &nh);
    if (!meanwhile) return nullptr;
    // A few sizes at once (beams of several lengths share a picture), each once.
    const auto mine =
        std::count_if(pending_.begin(), pending_.end(), [&](const WorkerRaster& p) { return p.key == &src; });
    const bool running = std::any_of(pending_.begin(), pending_.end(), [&](const WorkerRaster& p) {
        return p.key == &src && p.w == tw && p.h == th;
    });
    if (!running && mine < 3) {
        WorkerRaster job = OnWorker(src, tw, th, frame_ + GROW_FRAMES);
        if (!job.keep) return nullptr;
        pending_.push_back(std::move(job));
    }
    *w = nw;
    *h = nh;
    return meanwhile;
#endif
}

void SdlRenderer::SettleGrown() {
    // Rasters whose animation stopped asking for them are kept for when it comes back.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (frame_ < it->due + GROW_FRAMES * 8) {
            ++it;
            continue;
        }
        if (SDL_Surface* s = it->result.get())
            KeepRaster(*static_cast<const PictureSource*>(it->key), s, it->w, it->h);
        it = pending_.erase(it);
    }
}

SDL_Texture* SdlRenderer::TextureFor(const Picture& picture, Vec2 want, int* w, int* h, bool stretch) {
    auto* src = dynamic_cast<const PictureSource*>(&picture);
    if (!src) return nullptr;
    int tw = 0, th = 0;
    BaseRasterSize(*src, want, stretch, OutputSize(), &tw, &th);
    const bool vector = src->isVector();
    const Vec2 nat = src->size();
    const float sx = std::fabs(want.x) / nat.x, sy = std::fabs(want.y) / nat.y;
    const bool shaped =
        vector && stretch && std::fabs(sx - sy) > 0.02f * std::max(sx, sy);  // drawn stretched
    *w = tw;
    *h = th;
    TextureSlots& slots = src->slots();
    if (SDL_Texture* t = slots.Find(token_, tw, th, frame_)) return t;
    if (vector) {
        // A picture asked for at new sizes frame after frame is being animated: a copy up to
        // twice the size serves it, and a new one is made with room to grow, so an animation
        // rasterises a few times instead of on every rounding step.
        // Misses of the same frame do not count: a scene's first frame draws a picture at sizes
        // that are not an animation.
        const uint64_t before = slots.MissBefore(token_, frame_);
        const bool animated = before > 0 && frame_ - before <= ANIMATED_FRAMES;
        slots.NoteMiss(token_, frame_);
        if (animated) {
            if (SDL_Texture* t = slots.FindCovering(token_, tw, th, 2.0f, frame_, w, h)) return t;
            if (SDL_Texture* t = TakeGrown(*src, tw, th, w, h)) return t;
            // Made on a worker, it is taken a few frames on, by when the animation has grown:
            // it gets more room than one made at once.
            const float grow = std::min({2.0f, 4096.0f / float(tw), 4096.0f / float(th)});
            const int gw = std::max(1, int(std::ceil(float(tw) * grow))),
                      gh = std::max(1, int(std::ceil(float(th) * grow)));
            if (SDL_Texture* t = GrowInBackground(*src, gw, gh, shaped, w, h)) return t;
            const float room = std::min({1.5f, 4096.0f / float(tw), 4096.0f / float(th)});
            tw = std::max(1, int(std::ceil(float(tw) * room)));
            th = std::max(1, int(std::ceil(float(th) * room)));
            *w = tw;
            *h = th;
        }
    }
    const bool ahead = vector && HasRasterAhead(*src, tw, th);
    const Uint64 began = SDL_GetPerformanceCounter();
    SDL_Surface* s = src->Rasterise(tw, th);
    if (s) s = BleedEdges(s);
    if (vector) CountRaster(ahead);
    if (TraceRasters())
        std::fprintf(
            stderr, "raster frame %llu %s %dx%d %.2f ms%s\n", static_cast<unsigned long long>(frame_),
            src->path().c_str(), tw, th,
            double(SDL_GetPerformanceCounter() - began) * 1000.0 / double(SDL_GetPerformanceFrequency()),
            ahead ? " (made ahead)" : "");
    if (!s) {
        Log::Warn("picture {} could not be rasterised at {}x{}: {}", src->path(), tw, th, SDL_GetError());
        return nullptr;
    }
    return KeepRaster(*src, s, tw, th);
}

Stretch SdlRenderer::MakeScaled(SDL_Texture* tex, const SDL_Rect& part, int w, int h) {
    Stretch out;
    if (own_) {
        // SDL's own linear stretch, as its software renderer makes before it blends a scaled copy,
        // then only the box around what is not clear is kept.
        std::vector<uint32_t> px(size_t(w) * size_t(h));
        if (!StretchLinear(PixelsOf(tex), part, px.data(), w, h)) return {};
        const auto [x0, y0, x1, y1] = VisibleBox(px.data(), w, h);
        if (x1 < 0) {
            // Nothing shows: a kept stretch of no size, which draws nothing.
            out.texture = NewStreaming(renderer_, 1, 1);
            return out.texture ? out : Stretch{};
        }
        out.x = x0, out.y = y0, out.w = x1 - x0 + 1, out.h = y1 - y0 + 1;
        out.texture = NewStreaming(renderer_, out.w, out.h);
        if (!out.texture ||
            SDL_UpdateTexture(out.texture, nullptr, &px[size_t(y0) * size_t(w) + size_t(x0)], w * 4) != 0) {
            if (out.texture) SDL_DestroyTexture(out.texture);
            return {};
        }
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        return out;
    }
    out.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!out.texture) return {};
    SDL_Texture* was = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, out.texture) != 0) {
        SDL_DestroyTexture(out.texture);
        return {};
    }
    // A plain stretch, as the software renderer makes before it blends a scaled copy.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderCopy(renderer_, tex, &part, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Blending a fully transparent pixel leaves the target as it was, so only the box around the
    // rest is copied: a piece drawn inside a larger, mostly clear picture costs its own pixels.
    std::vector<Uint32> px(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0) {
        const auto [x0, y0, x1, y1] = VisibleBox(px.data(), w, h);
        if (x1 >= 0) out.x = x0, out.y = y0, out.w = x1 - x0 + 1, out.h = y1 - y0 + 1;
    } else {
        out.w = w, out.h = h;
    }
    if (out.w > 0 && (out.w < w || out.h < h)) {
        // Only the box is kept, copied as it is.
        if (SDL_Texture* box = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_TARGET, out.w, out.h)) {
            const SDL_Rect from{out.x, out.y, out.w, out.h};
            SDL_SetRenderTarget(renderer_, box);
            SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, out.texture, &from, nullptr);
            SDL_DestroyTexture(out.texture);
            out.texture = box;
        } else {
            out.w = w, out.h = h, out.x = out.y = 0;
        }
    }
    SDL_SetRenderTarget(renderer_, was);
    ApplyClip();
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    return out;
}

void SdlRenderer::Copy(SDL_Texture* tex, int tw, int th, const DrawParams& p, TextureSlots* slots) {
    Rect d = p.dst;
    bool fx = p.flipX, fy = p.flipY;
    Vec2 pivot = p.pivot;
    if (d.w < 0) d = {d.x + d.w, d.y, -d.w, d.h}, fx = !fx, pivot.x = 1 - pivot.x;
    if (d.h < 0) d = {d.x, d.y + d.h, d.w, -d.h}, fy = !fy, pivot.y = 1 - pivot.y;
    // A copy faded to nothing leaves every pixel as it was.
    if (d.w <= 0 || d.h <= 0 || Byte(p.tint.a) == 0 || OffClip(d, p.angle)) return;

    SDL_Rect src{0, 0, tw, th};
    if (p.srcUV) {
        const Rect& uv = *p.srcUV;
        src = {int(std::lround(uv.x * tw)), int(std::lround(uv.y * th)), int(std::lround(uv.w * tw)),
               int(std::lround(uv.h * th))};
        if (src.w <= 0 || src.h <= 0) return;
    }
    if (own_) {
        CopyOwn(tex, src, d, fx, fy, pivot, p, slots);
        return;
    }
    SDL_FRect dst{d.x, d.y, d.w, d.h};
    if (software_ && slots && p.angle == 0 && !fx && !fy) {
        // The software renderer scales a copy by stretching the part into a new surface and
        // blending that, every time. The stretch is kept instead, and blended 1:1 where the result
        // is the same: where the clip does not cut the copy (a cut one is stretched from a cut
        // part), or where it reaches off the target (then it is stretched whole as well).
        const SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};  // as the renderer truncates
        // A repair cuts copies to the damage; a scaled one must then come from a whole stretch.
        const bool cut = repairing_ && (at.x < damage_.x0 || at.y < damage_.y0 || at.x + at.w > damage_.x1 ||
                                        at.y + at.h > damage_.y1);
        const bool scaled = at.w > 0 && at.h > 0 && (at.w != src.w || at.h != src.h);
        if (scaled && cut && !StretchKeepsPixels(at)) inexact_ = true;
        if (scaled && StretchKeepsPixels(at)) {
            const int part[4] = {src.x, src.y, src.w, src.h};
            const Stretch* kept = slots->ScaledCopy(
                token_, tex, part, at.w, at.h, frame_, [&] { return MakeScaled(tex, src, at.w, at.h); }, cut);
            if (kept) {
                if (kept->w <= 0) return;
                tex = kept->texture;
                src = {0, 0, kept->w, kept->h};
                dst = {float(at.x + kept->x), float(at.y + kept->y), float(kept->w), float(kept->h)};
            }
        }
    }
    SDL_SetTextureColorMod(tex, Byte(p.tint.r), Byte(p.tint.g), Byte(p.tint.b));
    SDL_SetTextureAlphaMod(tex, Byte(p.tint.a));
    const SDL_FPoint centre{pivot.x * d.w, pivot.y * d.h};
    const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
    if (p.angle == 0 && flip == 0)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, p.angle, &centre, SDL_RendererFlip(flip));
}

void SdlRenderer::CopyOwn(SDL_Texture* tex, const SDL_Rect& src, const Rect& d, bool fx, bool fy, Vec2 pivot,
                          const DrawParams& p, TextureSlots* slots) {
    const soft::Box clip = CanvasClip();
    const soft::ConstPixels from = PixelsOf(tex);
    if (clip.Empty() || !from.data) return;
    const soft::Rgba tint{Byte(p.tint.r), Byte(p.tint.g), Byte(p.tint.b), Byte(p.tint.a)};
    if (p.angle != 0 || fx || fy) {
        Emit(Op::Placed(canvas_, clip, from, {src.x, src.y, src.x + src.w, src.y + src.h},
                        {d.x, d.y, d.w, d.h, p.angle, pivot.x * d.w, pivot.y * d.h, fx, fy}, tint));
        return;
    }
    // Whole pixels as SDL's software renderer takes them: truncated, at least one.
    const int x = int(d.x), y = int(d.y), w = std::max(int(d.w), 1), h = std::max(int(d.h), 1);
    if (w == src.w && h == src.h) {
        Emit(Op::Blend(canvas_, clip, from, src.x, src.y, w, h, x, y, tint));
        return;
    }
    // Scaled: always the whole stretch cut to the clip, so that a repair cut to a damaged box
    // draws what the full frame draws. A size held from one frame to the next is kept.
    const int part[4] = {src.x, src.y, src.w, src.h};
    if (const Stretch* kept = slots ? slots->ScaledCopy(
                                          token_, tex, part, w, h, frame_,
                                          [&] {
                                              // Keeping one more may free another that drawing set out uses.
                                              FlushOps();
                                              return MakeScaled(tex, src, w, h);
                                          },
                                          freshStart_)
                                    : nullptr) {
        if (kept->w > 0)
            Emit(Op::Blend(canvas_, clip, PixelsOf(kept->texture), 0, 0, kept->w, kept->h, x + kept->x,
                           y + kept->y, tint));
        return;
    }
    std::vector<uint32_t>& scratch = Scratch(size_t(w) * size_t(h));
    if (StretchLinear(from, src, scratch.data(), w, h))
        Emit(Op::Blend(canvas_, clip, {scratch.data(), w, h, w}, 0, 0, w, h, x, y, tint));
}

void SdlRenderer::Record(Command c) {
    commands_.push_back(std::move(c));
    if (!recording_) {
        // Drawn outside a frame (tests, tools): at once.
        targetIntact_ = false;
        if (own_) AimAtTarget();
        Execute(commands_.back());
        commands_.pop_back();
    }
}

void SdlRenderer::DrawPicture(const Picture& picture, const DrawParams& p) {
    Vec2 want{std::fabs(p.dst.w), std::fabs(p.dst.h)};
    if (p.rasterSize) {
        want = *p.rasterSize;
    } else if (p.srcUV && p.srcUV->w > 0 && p.srcUV->h > 0) {
        want = {want.x / p.srcUV->w, want.y / p.srcUV->h};
    }
    if (want.x < 0.5f && want.y < 0.5f) return;
    if (!p.rasterSize && OffClip(p.dst, p.angle)) return;  // no raster for what cannot show
    auto* src = dynamic_cast<const PictureSource*>(&picture);
    if (!src) return;
    if (p.angle == 0) {
        if (const std::optional<uint32_t> one = src->UniformPixel()) {
            // One colour all over (a shade): a filled rectangle, with no raster the size of it.
            const auto channel = [&](int shift) { return float((*one >> shift) & 0xffu) / 255.0f; };
            Rect d = p.dst;
            if (d.w < 0) d = {d.x + d.w, d.y, -d.w, d.h};
            if (d.h < 0) d = {d.x, d.y + d.h, d.w, -d.h};
            if (d.w <= 0 || d.h <= 0) return;
            FillRect(d, Color(channel(16) * p.tint.r, channel(8) * p.tint.g, channel(0) * p.tint.b,
                              channel(24) * p.tint.a));
            return;
        }
    }
    std::shared_ptr<const void> keep = src->weak_from_this().lock();
    if (!keep) {
        // Not shared, so it cannot be held: drawn this frame, never taken as unchanged.
        keep = std::shared_ptr<const void>(std::shared_ptr<const void>(), src);
        firstUnsafe_ = std::min(firstUnsafe_, commands_.size());
    }
    if (recording_) StartRaster(*src, want, !p.srcUV && !p.rasterSize);
    Record({Command::Kind::Picture, std::move(keep), p, want});
}

void SdlRenderer::DrawTexture(const Texture& texture, const DrawParams& p) {
    auto* t = dynamic_cast<const SdlTexture*>(&texture);
    if (!t || OffClip(p.dst, p.angle)) return;  // no upload for what cannot show
    std::shared_ptr<const void> keep = t->weak_from_this().lock();
    if (!keep) {
        keep = std::shared_ptr<const void>(std::shared_ptr<const void>(), t);
        firstUnsafe_ = std::min(firstUnsafe_, commands_.size());
    }
    Record({Command::Kind::Texture, std::move(keep), p, {}});
}

void SdlRenderer::FillRect(const Rect& r, Color c) {
    if (c.a <= 0) return;
    DrawParams p;
    p.dst = r;
    p.tint = c;
    Record({Command::Kind::Fill, nullptr, p, {}});
}

void SdlRenderer::DrawLine(Vec2 a, Vec2 b, float width, Color c) {
    const float len = (b - a).Length();
    if (len <= 0 || width <= 0 || c.a <= 0) return;
    DrawParams p;
    p.dst = {a.x, a.y, b.x, b.y};
    p.angle = width;
    p.tint = c;
    Record({Command::Kind::Line, nullptr, p, {}});
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) {
        Log::Warn("texture could not be made: {}", SDL_GetError());
        return nullptr;
    }
    return std::make_shared<SdlTexture>(copy);
}

SDL_Rect SdlRenderer::ClipPixels() const {
    const Rect& c = clips_.back();
    const int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
    const int x1 = int(std::ceil(c.x + c.w)), y1 = int(std::ceil(c.y + c.h));
    // An empty clip must clip everything; SDL reads a zero-size rectangle as "no clip".
    if (c.w <= 0 || c.h <= 0) return {-10, -10, 1, 1};
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

void SdlRenderer::ApplyClip() {
    if (own_) return;  // the own routines take CanvasClip() with each call
    if (repairing_) {
        PixelBox b = damage_;
        if (!clips_.empty()) {
            const SDL_Rect c = ClipPixels();
            b = {std::max(b.x0, c.x), std::max(b.y0, c.y), std::min(b.x1, c.x + c.w),
                 std::min(b.y1, c.y + c.h)};
        }
        const SDL_Rect r =
            b.Empty() ? SDL_Rect{-10, -10, 1, 1} : SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        SDL_RenderSetClipRect(renderer_, &r);
        return;
    }
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r = ClipPixels();
    SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderer::StretchKeepsPixels(const SDL_Rect& at) const {
    const Vec2 size = OutputSize();
    const bool inside = at.x >= 0 && at.y >= 0 && at.x + at.w <= int(size.x) && at.y + at.h <= int(size.y);
    if (!inside || clips_.empty()) return true;
    const SDL_Rect c = ClipPixels();
    return at.x >= c.x && at.y >= c.y && at.x + at.w <= c.x + c.w && at.y + at.h <= c.y + c.h;
}

void SdlRenderer::PushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        const float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
        const float x1 = std::min(o.x + o.w, r.x + r.w), y1 = std::min(o.y + o.h, r.y + r.h);
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Kept while recording too, so that what lies outside is skipped before it is recorded.
    clips_.push_back(c);
    DrawParams p;
    p.dst = c;
    commands_.push_back({Command::Kind::PushClip, nullptr, p, {}});
    if (!recording_) {
        commands_.pop_back();
        ApplyClip();
    }
}

void SdlRenderer::PopClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (recording_)
        commands_.push_back({Command::Kind::PopClip, nullptr, {}, {}});
    else
        ApplyClip();
}

uint64_t SdlRenderer::RastersMadeWhileDrawing() {
    return madeWhileDrawing.load(std::memory_order_relaxed);
}

std::optional<Vec2> DrawnOutputSize() {
    const SdlRenderer* r = drawing.load();
    if (!r) return std::nullopt;
    return r->OutputSize();
}

std::optional<RasterAsk> FirstRasterAsk(const PicturePtr& picture, Vec2 want, bool stretch) {
    const SdlRenderer* r = drawing.load();
    const auto src = std::dynamic_pointer_cast<const PictureSource>(picture);
    if (!r || !src || !src->isVector() || !(want.x >= 0.5f || want.y >= 0.5f)) return std::nullopt;
    RasterAsk ask{picture};
    BaseRasterSize(*src, want, stretch, r->OutputSize(), &ask.w, &ask.h);
    return ask;
}

}  // namespace host
