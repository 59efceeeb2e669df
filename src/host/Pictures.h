#pragma once
// The picture cache behind `LoadPicture`. Pictures load once per path and stay while anyone
// holds them; their rasters are cached per drawn size inside each picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Graphics.h"

struct SDL_Surface;

namespace host {

class TextureSlots;

// Drops the pictures nobody holds any more (also run by Resources::UnloadUnusedAssets).
void UnloadUnusedPictures();
// Pictures currently held by the cache.
size_t LoadedPictureCount();
// A picture from SVG text in memory (generated art, tests); null when it does not parse.
PicturePtr MakeSvgPicture(std::string name, std::string_view svg);

// An SVG's natural size read from its root element (width and height in pixels, else the view
// box), as the rasteriser would give it; null when the root does not say it that plainly.
std::optional<Vec2> SvgSizeFromRoot(std::string_view svg);

// Sizes an SVG is rasterised at are rounded up to a step, so a sprite that scales smoothly
// reuses a few rasters instead of making one per frame.
int RoundUpRasterSize(int pixels);

// Surfaces of one pixel format share one record of it that SDL makes with the first and frees
// with the last, under a lock of its own. Called on the main thread before starting a thread that
// rasterises: the records rasters use are then made once, here, and never made or freed on a
// worker (ThreadSanitizer cannot see SDL's lock, and would take each for a race).
void HoldRasterFormats();

// ---- rasters made ahead on a worker thread, while the main thread waits anyway ----
// A picture's raster at a size (what the renderer asks `Rasterise` for).
struct RasterAsk {
    PicturePtr picture;
    int w = 0, h = 0;
    const void* owner = nullptr;  // who asked, to drop its asks alone (DropRastersAheadOf)
};
// Rasterises `asks` (SVG pictures; others are left out) in order on a worker thread. A later
// `Rasterise` at one of these sizes, on any thread, takes that raster, the same pixels, instead
// of making it (waiting for it only while the worker is on it). Asks are bounded: sizes up to
// 4096, at most AHEAD_MAX_BYTES of pixels in all; a further call adds to what is queued.
void RasteriseAhead(std::vector<RasterAsk> asks);
constexpr uint64_t AHEAD_MAX_BYTES = 64ull << 20;
// Stops the worker and frees the prepared rasters nobody took (also on a services reset).
void DropRastersAhead();
// Frees the prepared rasters `owner` asked for that nobody took, and skips those not begun;
// others' asks stay.
void DropRastersAheadOf(const void* owner);
// Whether a raster of `picture` at w x h was asked for ahead and not taken yet.
bool HasRasterAhead(const Picture& picture, int w, int h);
// The raster the drawing renderer first makes of `picture` drawn at `want` pixels (in that
// shape when `stretch`, else keeping its aspect), to be asked for ahead; null when no renderer
// draws or the picture is no SVG. Defined with the renderer, which owns the sizing rules.
std::optional<RasterAsk> FirstRasterAsk(const PicturePtr& picture, Vec2 want, bool stretch);
// The output size of the renderer that draws frames in this process now (a window, a profile,
// a screenshot); null when none does.
std::optional<Vec2> DrawnOutputSize();
// Prepared rasters not taken yet: all of them, or those the worker has finished.
size_t RastersAheadCount(bool finishedOnly = false);
// While on, each SVG raster made (by path and size, once each, in order) is noted, prepared or not.
void NoteRasters(bool on);
struct NotedRaster {
    std::string path;
    int w = 0, h = 0;
};
std::vector<NotedRaster> NotedRasters();

// Renderer side. Always owned by a shared pointer, so a recorded frame can keep it alive.
class PictureSource : public Picture, public std::enable_shared_from_this<PictureSource> {
  public:
    virtual bool isVector() const = 0;
    // A new surface with the picture at w x h (SVG) or at its natural size (bitmap); the caller
    // frees it. Null on failure.
    virtual SDL_Surface* Rasterise(int w, int h) const = 0;
    TextureSlots& slots() const { return *slots_; }
    // The one colour (ARGB) of a small picture that is the same at every pixel, such as a shade
    // swatch: drawn upright it is a filled rectangle, with no raster at the drawn size.
    std::optional<uint32_t> UniformPixel() const;

  protected:
    PictureSource();
    ~PictureSource() override;

  private:
    std::unique_ptr<TextureSlots> slots_;
    mutable std::optional<std::optional<uint32_t>> uniform_;  // outer: looked at yet
};

}  // namespace host
