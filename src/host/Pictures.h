#pragma once
// The picture cache behind `LoadPicture`. Pictures load once per path and stay while anyone
// holds them; their rasters are cached per drawn size inside each picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
