/*
 * Draws a straight line between two points projected through the camera, as a plain line or as a
 * picture stretched along it.
 */
#include "host/LineRenderer.h"

#include <cmath>

#include "host/Camera.h"

namespace host {

LineRenderer::LineRenderer() {
    sortingLayerName = "Game";
}

void LineRenderer::Draw(Graphics& g, const Camera* camera) {
    if (!camera || color.a <= 0 || width <= 0) return;
    const Vec3 a3 = useWorldSpace ? startPosition : transform().TransformPoint(startPosition);
    const Vec3 b3 = useWorldSpace ? endPosition : transform().TransformPoint(endPosition);
    const Vec3 a = camera->WorldToScreenPoint(a3), b = camera->WorldToScreenPoint(b3);
    const float wpx = width * camera->PixelsPerUnit();
    if (!picture) {
        g.DrawLine(a.xy(), b.xy(), wpx, color);
        return;
    }
    const Vec2 d = b.xy() - a.xy();
    const float len = d.Length();
    if (len <= 0) return;
    DrawParams p;
    // The left edge is centred on a, the point it turns about: a = (100, 50), len 40 and wpx 8
    // give (100, 46, 40, 8).
    p.dst = {a.x, a.y - wpx / 2, len, wpx};
    p.pivot = {0, 0.5f};
    p.angle = std::atan2(d.y, d.x) * RAD_TO_DEG;  // clockwise on a y-down screen
    p.tint = color;
    g.DrawPicture(*picture, p);
}

}  // namespace host
