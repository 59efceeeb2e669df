#pragma once
// Anything the renderer draws: sprites, particles, lines and UI canvases. The renderer sorts all
// drawables of a camera together by (sorting layer rank, sorting order, hierarchy order) and
// draws screen-space overlay canvases last.
#include <vector>

#include "host/Graphics.h"
#include "host/Object.h"

namespace host {

class Camera;

// A picture as a drawable first asks the renderer for it: the drawn size in pixels and whether
// it is drawn stretched (in that shape) or keeping its aspect.
struct FirstDraw {
    PicturePtr picture;
    Vec2 want;
    bool stretch = true;
};

class Drawable : public Behaviour {
  public:
    virtual int SortingLayerRank() const = 0;
    virtual int SortingOrder() const = 0;
    // Screen-space overlay canvases ignore cameras and come after everything else.
    virtual bool IsOverlay() const { return false; }
    // Drawn once per camera that shows the object's layer (overlays: camera is null).
    virtual void Draw(Graphics& graphics, const Camera* camera) = 0;
    // What it draws as it starts showing, with its present settings and scale, so that a scene
    // can have those rasters made ahead; nothing where the size is not known until it plays.
    virtual void FirstDraws(const Camera& /*camera*/, std::vector<FirstDraw>& /*out*/) const {}
};

}  // namespace host
