#pragma once
// What a fade or a colour tween needs of a drawable thing. Sprite renderers, UI graphics and
// canvas groups implement these so that `Tweens::Fade` and `Tweens::ColorTo` can drive them.
// An implementer that is also a Trackable (every component is) makes its tweens end quietly
// when it is destroyed.
#include "host/Math.h"

namespace host {

class IFadeable {
  public:
    virtual ~IFadeable() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

class IColorable {
  public:
    virtual ~IColorable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace host
