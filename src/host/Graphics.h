#pragma once
// The drawing contract between the renderer and everything that draws (sprites, particles,
// lines, UI canvases). Coordinates are output pixels, origin top left, y down.
#include <memory>
#include <optional>
#include <string_view>

#include "host/Math.h"

struct SDL_Surface;

namespace host {

// A GPU image owned by whoever holds the pointer.
class Texture {
  public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// A source picture by resource path (SVG or PNG). SVG is rasterised at the size it is drawn and
// cached per size, so it stays sharp on any screen.
class Picture {
  public:
    virtual ~Picture() = default;
    virtual const std::string& path() const = 0;
    // Natural size in pixels (an SVG's view box, a PNG's pixels).
    virtual Vec2 size() const = 0;
};
using PicturePtr = std::shared_ptr<Picture>;

struct DrawParams {
    Rect dst;                // where, in output pixels
    float angle = 0;         // degrees, clockwise on screen, about the pivot
    Vec2 pivot{0.5f, 0.5f};  // fraction of dst
    bool flipX = false, flipY = false;
    Color tint = Color::White();     // colour multiplied in, alpha included
    std::optional<Rect> srcUV;       // part of the source, as fractions 0..1 (sliced and filled images)
    std::optional<Vec2> rasterSize;  // size to rasterise the whole picture at, when not dst's

    bool operator==(const DrawParams&) const = default;
};

class Graphics {
  public:
    virtual ~Graphics() = default;
    virtual Vec2 OutputSize() const = 0;
    virtual void DrawPicture(const Picture& picture, const DrawParams& params) = 0;
    virtual void DrawTexture(const Texture& texture, const DrawParams& params) = 0;
    virtual void FillRect(const Rect& dst, Color color) = 0;
    // A thick segment, for lasers and debug lines.
    virtual void DrawLine(Vec2 a, Vec2 b, float width, Color color) = 0;
    // Uploads a surface (text, generated images); the surface stays the caller's.
    virtual std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface) = 0;
    // Nested clip rectangles (scroll areas, masks).
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;
};

// Loads a picture by resource path without extension ("Tiles/Block1"); null and a log line when
// it is missing or broken.
PicturePtr LoadPicture(std::string_view path);

}  // namespace host
