#pragma once
// Anything the renderer draws: sprites, particles, lines and UI canvases. The renderer sorts all
// drawables of a camera together by (sorting layer rank, sorting order, hierarchy order) and
// draws screen-space overlay canvases last.
#include "host/Graphics.h"
#include "host/Object.h"

namespace host {

class Camera;

class Drawable : public Behaviour {
  public:
    virtual int SortingLayerRank() const = 0;
    virtual int SortingOrder() const = 0;
    // Screen-space overlay canvases ignore cameras and come after everything else.
    virtual bool IsOverlay() const { return false; }
    // Drawn once per camera that shows the object's layer (overlays: camera is null).
    virtual void Draw(Graphics& graphics, const Camera* camera) = 0;
};

}  // namespace host
