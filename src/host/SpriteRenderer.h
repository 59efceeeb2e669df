#pragma once
// A picture in the world, centred on its pivot at the object's position, turned and scaled with
// the object's transform.
#include <optional>

#include "host/Renderer.h"

namespace host {

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
  public:
    static constexpr float PIXELS_PER_UNIT = 100;

    PicturePtr sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    // Fraction of the picture at the object's position; (0, 0) is the bottom left.
    Vec2 pivot{0.5f, 0.5f};
    // World units; unset: the picture's natural size at 100 pixels per unit.
    std::optional<Vec2> size;

    SpriteRenderer() = default;
    explicit SpriteRenderer(PicturePtr picture, std::string sortingLayer = "Default", int order = 0);

    Vec2 DrawSize() const;
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    void Draw(Graphics& graphics, const Camera* camera) override;
    void FirstDraws(const Camera& camera, std::vector<FirstDraw>& out) const override;
};

}  // namespace host
