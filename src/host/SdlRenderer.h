#pragma once
// `Graphics` over an SDL renderer: the window's (accelerated where there is one), or SDL's
// software renderer drawing into a surface, which is how headless runs and tests see frames.
#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "host/Graphics.h"
#include "host/SoftBlit.h"
#include "host/TextureSlots.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace host {

class PictureSource;

class SdlRenderer final : public Graphics {
  public:
    // Accelerated with vsync when asked and available, SDL's software renderer otherwise (or,
    // without `softwareFallback`, none: null).
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync,
                                                  bool softwareFallback = true);
    // Software renderer into a surface of its own.
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
    // Software renderer into the caller's surface, which must outlive the renderer.
    static std::unique_ptr<SdlRenderer> ForSurface(SDL_Surface* target);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the loaded scenes: every camera by depth, then the overlays. Not presented. The
    // frame's drawing is recorded first and then carried out; the longest run of drawing at its
    // start that the frame before also began with is kept composed in a texture and copied in
    // one go, so a still background costs one copy. With `skipUnchanged`, a frame that records
    // exactly as the last one is not drawn again and false is returned (nothing to present).
    // Into a surface of its own, only where the frame differs from the last is drawn again: what
    // draws on that surface other than through this renderer must call Invalidate() after.
    bool RenderFrame(bool skipUnchanged = false);
    // Forgets the last frame, so the next one is drawn in full (window exposed or resized).
    void Invalidate();
    void Present();
    // The frame last drawn, as a new surface the caller frees (null on failure).
    SDL_Surface* ReadFrame();
    // Saves the frame last drawn as PNG; false (and a log line) on failure.
    bool SaveFrame(const std::string& path);

    SDL_Renderer* sdl() const { return renderer_; }
    bool software() const { return software_; }
    // Drawing into a surface with the engine's own pixel routines (host/SoftBlit) rather than
    // SDL's: every texture is then a streaming one, whose pixels it reads and writes directly.
    bool ownsPixels() const { return own_; }
    // The offscreen surface (null for window and caller surfaces).
    SDL_Surface* surface() const { return ownSurface_; }
    // The surface drawn into (null when drawing through a window's own renderer).
    SDL_Surface* target() const { return target_; }

    // Which pixels the last RenderFrame that drew changed: all of the target, or only `boxes`.
    // Lets a window show just those boxes.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const PixelRect&) const = default;
    };
    struct Changed {
        bool whole = true;
        std::vector<PixelRect> boxes;  // when not `whole`; they do not overlap
    };
    const Changed& lastChanged() const { return changed_; }

    Vec2 OutputSize() const override;
    void DrawPicture(const Picture& picture, const DrawParams& params) override;
    void DrawTexture(const Texture& texture, const DrawParams& params) override;
    void FillRect(const Rect& dst, Color color) override;
    void DrawLine(Vec2 a, Vec2 b, float width, Color color) override;
    std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface) override;
    void PushClip(const Rect& r) override;
    void PopClip() override;

    // The texture of `picture` this renderer draws for a target size (rasterised on demand);
    // with `stretch`, a picture drawn out of its aspect is rasterised in the drawn shape.
    SDL_Texture* TextureFor(const Picture& picture, Vec2 pixelSize, int* w, int* h, bool stretch = true);
    const RendererToken& token() const { return token_; }
    uint64_t frame() const { return frame_; }
    // SVG rasters drawing has made and waited for since the process began, by any renderer
    // (a frame's new pictures, on this thread or side by side), not counting those taken ready
    // from RasteriseAhead nor the bigger ones growing animations get on workers.
    static uint64_t RastersMadeWhileDrawing();

  private:
    // One recorded drawing call. `keep` holds the picture or texture while the record lives,
    // so that an equal record always means the same pixels.
    struct Command {
        enum class Kind : uint8_t { Picture, Texture, Fill, Line, PushClip, PopClip } kind;
        std::shared_ptr<const void> keep;
        DrawParams params;  // Fill and clips: dst; Line: dst holds the ends, angle the width
        Vec2 want{};        // Picture: the raster size asked for
        bool operator==(const Command& o) const {
            return kind == o.kind && keep == o.keep && params == o.params && want == o.want;
        }
    };

    // A rectangle in whole pixels, x0 y0 inclusive, x1 y1 exclusive.
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        bool Overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };

    SdlRenderer() = default;
    // Where this frame's record draws other pixels than the last one's, when the target still
    // shows the last frame and the records can be compared; false: the whole frame is drawn.
    bool Damage(size_t common, std::vector<PixelBox>* boxes) const;
    // The pixels command `c` can touch under the clip `clip` (none: the target).
    PixelBox Reach(const Command& c, const Rect* clip) const;
    void Record(Command c);
    // Rasterises the frame's new pictures side by side before it is drawn, taking in those
    // StartRaster began on workers while the frame was recorded.
    void PrepareRasters();
    void StartRaster(const PictureSource& src, Vec2 want, bool stretch);
    // Whether drawing `src` at `want` this frame needs a raster PrepareRasters may make (w x h).
    bool NewRaster(const PictureSource& src, Vec2 want, bool stretch, int* w, int* h);
    // A bigger raster for a growing animation: the one made on a worker when it is due (then the
    // smallest raster covering tw x th, if any), or, with a job started, the nearest one there is.
    SDL_Texture* TakeGrown(const PictureSource& src, int tw, int th, int* w, int* h);
    SDL_Texture* GrowInBackground(const PictureSource& src, int tw, int th, bool anyShape, int* w, int* h);
    void SettleGrown();  // takes in what no animation came back for
    void Execute(const Command& c);
    void ExecuteRange(size_t from, size_t to);
    void StepClips(const Command& c);  // the clip stack after `c`
    // Draws [from, to) into `texture` (made on first use), over a copy of `under` if given.
    bool ComposeInto(SDL_Texture*& texture, size_t from, size_t to, SDL_Texture* under = nullptr);
    void Copy(SDL_Texture* tex, int tw, int th, const DrawParams& p, TextureSlots* slots = nullptr);
    // Copy with the engine's own routines into canvas_; `d`, the flips and the pivot are Copy's.
    void CopyOwn(SDL_Texture* tex, const SDL_Rect& src, const Rect& d, bool fx, bool fy, Vec2 pivot,
                 const DrawParams& p, TextureSlots* slots);
    // Where drawing may touch canvas_ now: the clip, and the damaged box in a repair.
    soft::Box CanvasClip() const;
    // The still start's pixels (or black without one) put back in `b` of canvas_.
    void PutBackStart(const PixelBox& b, bool haveStart);
    void AimAtTarget();        // canvas_ = the target surface
    SDL_Texture* NewCanvas();  // a texture the output's size to compose into
    // The composed start of the frame: the prefix, or the base when the prefix is just that.
    SDL_Texture* StartTexture() const { return prefixIsBase_ ? base_ : prefix_; }
    // `part` of `tex` stretched to w x h in a texture of its own (none on failure).
    Stretch MakeScaled(SDL_Texture* tex, const SDL_Rect& part, int w, int h);
    // Whether a copy to `at` blended from a kept stretch gives the pixels a scaled copy gives.
    bool StretchKeepsPixels(const SDL_Rect& at) const;
    SDL_Rect ClipPixels() const;  // the innermost clip in whole pixels
    void ApplyClip();
    bool OffClip(const Rect& dst, float angle) const;

    SDL_Renderer* renderer_ = nullptr;
    bool own_ = false;
    soft::Pixels canvas_;  // what the own routines draw into now
    // Own drawing is set out as these first and carried out in bands side by side (FlushOps).
    struct Op {
        enum class Kind : uint8_t { Blend, Copy, Placed, Fill, Quad } kind = Kind::Fill;
        soft::Pixels dst;
        soft::Box clip;
        soft::ConstPixels src;
        int sx = 0, sy = 0, w = 0, h = 0, dx = 0, dy = 0;
        soft::Box part;  // Placed: the source's part; Fill: the rectangle
        soft::Placement at;
        soft::Rgba tint;
        float quad[8] = {};
        static Op Blend(soft::Pixels d, soft::Box c, soft::ConstPixels s, int sx, int sy, int w, int h,
                        int dx, int dy, soft::Rgba t) {
            Op o;
            o.kind = Kind::Blend, o.dst = d, o.clip = c, o.src = s, o.sx = sx, o.sy = sy, o.w = w, o.h = h;
            o.dx = dx, o.dy = dy, o.tint = t;
            return o;
        }
        static Op Copy(soft::Pixels d, soft::Box c, soft::ConstPixels s, int sx, int sy, int w, int h, int dx,
                       int dy) {
            Op o = Blend(d, c, s, sx, sy, w, h, dx, dy, {});
            o.kind = Kind::Copy;
            return o;
        }
        static Op Placed(soft::Pixels d, soft::Box c, soft::ConstPixels s, soft::Box part,
                         const soft::Placement& at, soft::Rgba t) {
            Op o;
            o.kind = Kind::Placed, o.dst = d, o.clip = c, o.src = s, o.part = part, o.at = at, o.tint = t;
            return o;
        }
        static Op Fill(soft::Pixels d, soft::Box c, soft::Box r, soft::Rgba t) {
            Op o;
            o.kind = Kind::Fill, o.dst = d, o.clip = c, o.part = r, o.tint = t;
            return o;
        }
        static Op Quad(soft::Pixels d, soft::Box c, const float (&q)[8], soft::Rgba t) {
            Op o;
            o.kind = Kind::Quad, o.dst = d, o.clip = c, o.tint = t;
            for (int i = 0; i < 8; ++i) o.quad[i] = q[i];
            return o;
        }
    };
    void Emit(const Op& op);  // set out, or drawn at once outside a frame
    static void RunOp(const Op& o, const soft::Box& band);
    void FlushOps();                                // carries out what was set out
    std::vector<uint32_t>& Scratch(size_t pixels);  // a stretch's pixels until the flush
    std::vector<Op> ops_;
    bool batching_ = false;
    std::vector<std::vector<uint32_t>> scratch_;  // stretches drawn once and not kept
    size_t scratchUsed_ = 0;
    // A raster being made on a worker thread.
    struct WorkerRaster {
        const void* key = nullptr;  // the picture
        std::shared_ptr<const void> keep;
        int w = 0, h = 0;
        uint64_t due = 0;    // grown ones: the frame it is taken in
        bool ahead = false;  // asked for ahead: taken ready, not made
        std::future<SDL_Surface*> result;
    };
    static WorkerRaster OnWorker(const PictureSource& src, int w, int h, uint64_t due);
    // Uploads `s` (then freed) as src's raster at w x h; null when the upload fails.
    SDL_Texture* KeepRaster(const PictureSource& src, SDL_Surface* s, int w, int h);
    std::vector<WorkerRaster> pending_;  // bigger rasters for growing animations
    std::vector<WorkerRaster> early_;    // this frame's new pictures, started while recording
    SDL_Surface* ownSurface_ = nullptr;
    SDL_Surface* target_ = nullptr;
    bool software_ = false;
    RendererToken token_;
    uint64_t frame_ = 0;
    std::vector<Rect> clips_;

    bool recording_ = false;
    std::vector<Command> commands_, last_;  // this frame's record and the last frame's
    SDL_Texture* prefix_ = nullptr;         // last_[0, prefixLength_) composed, at prefixSize_
    size_t prefixLength_ = 0;
    SDL_Texture* base_ = nullptr;  // last_[0, baseLength_) composed, kept while it holds
    size_t baseLength_ = 0;
    bool prefixIsBase_ = false;             // the prefix is the base, not composed apart
    bool freshStart_ = false;               // this frame shares nothing with the last: all it draws is new
    std::array<size_t, 8> recentCommon_{};  // how far recent frames began as the one before
    size_t recentAt_ = 0;
    size_t firstUnsafe_ = SIZE_MAX, lastSafe_ = 0;  // records from here on cannot be compared
    Vec2 prefixSize_{};
    bool lastValid_ = false;
    bool targetIntact_ = false;  // the target shows the last frame and nothing else
    bool repairing_ = false;     // drawing only damage_ over the last frame
    bool inexact_ = false;       // a repair cut a copy the renderer would draw differently
    PixelBox damage_;
    Changed changed_;
};

}  // namespace host
