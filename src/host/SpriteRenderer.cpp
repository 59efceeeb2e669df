/*
 * Places a picture on screen: the world size from DrawSize is multiplied by the object's scale and
 * the camera's pixels per unit, then the rectangle is laid so that its pivot falls on the object's
 * projected position. FirstDraws works out the same size without drawing and reports it with the
 * picture.
 */
#include "host/SpriteRenderer.h"

#include <cmath>

#include "host/Camera.h"

namespace host {

Vec2 WorldToPixels(const Camera& camera, Vec3 world) {
    const Vec3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

SpriteRenderer::SpriteRenderer(PicturePtr picture, std::string sortingLayer, int order)
    : sprite(std::move(picture)) {
    sortingLayerName = std::move(sortingLayer);
    sortingOrder = order;
}

Vec2 SpriteRenderer::DrawSize() const {
    if (size) return *size;
    if (!sprite) return {0, 0};
    return sprite->size() / PIXELS_PER_UNIT;
}

void SpriteRenderer::Draw(Graphics& g, const Camera* camera) {
    if (!sprite || !camera || color.a <= 0) return;
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const float ppu = camera->PixelsPerUnit();
    const Vec2 sz = DrawSize();
    // A picture 200 pixels wide at scale 1, with 50 pixels per unit, gives 200 / 100 x 50 = 100.
    const float w = sz.x * scale.x * ppu, h = sz.y * scale.y * ppu;
    if (w == 0 || h == 0) return;
    const Vec2 at = WorldToPixels(*camera, t.position());
    // The pivot is measured from the bottom left in the world and from the top left on screen.
    DrawParams p;
    p.pivot = {pivot.x, 1 - pivot.y};
    // With at.x = 300, w = 100 and a pivot of 0.5, the left edge lands at 250.
    p.dst = {at.x - p.pivot.x * w, at.y - p.pivot.y * h, w, h};
    p.angle = -t.rotation();  // counter-clockwise in the world is clockwise on a y-down screen
    p.flipX = flipX;
    p.flipY = flipY;
    p.tint = color;
    g.DrawPicture(*sprite, p);
}

void SpriteRenderer::FirstDraws(const Camera& camera, std::vector<FirstDraw>& out) const {
    if (!sprite) return;
    const Vec3 scale = transform().lossyScale();
    const float ppu = camera.PixelsPerUnit();
    const Vec2 sz = DrawSize();
    // A mirrored object has a negative scale, but the size reported must be positive.
    const Vec2 want{std::fabs(sz.x * scale.x * ppu), std::fabs(sz.y * scale.y * ppu)};
    if (want.x > 0 && want.y > 0) out.push_back({sprite, want, true});
}

}  // namespace host
