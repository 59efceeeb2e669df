#pragma once
// A straight thick line between two points, for lasers: a stretched picture or a plain quad.
#include "host/Renderer.h"

namespace host {

class LineRenderer : public Cloneable<LineRenderer, Renderer> {
  public:
    Vec3 startPosition, endPosition;
    bool useWorldSpace = true;  // otherwise the points are local to the object
    float width = 0.1f;         // world units
    Color color = Color::White();
    PicturePtr picture;  // drawn along the line, its width across it

    LineRenderer();
    void SetPositions(Vec3 start, Vec3 end) {
        startPosition = start;
        endPosition = end;
    }
    void Draw(Graphics& graphics, const Camera* camera) override;
};

}  // namespace host
