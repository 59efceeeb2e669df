#pragma once
// Something a canvas draws: an image or a text, filling its RectTransform.
#include "host/Graphics.h"
#include "host/Object.h"
#include "host/ui/RectTransform.h"

namespace host::ui {

class Canvas;

struct GraphicDrawArgs {
    const Canvas* canvas;
    Rect screenRect;    // the graphic's rectangle in output pixels
    float scaleFactor;  // canvas units to pixels
    float alpha;        // canvas groups multiplied down
    float angle;        // degrees clockwise on screen
};

class Graphic : public Behaviour {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into the colour by selectables (pressed and disabled tints).
    Color transitionTint = Color::White();

    RectTransform& rectTransform() const;
    Canvas* canvas() const;
    Color DrawColor(float alpha) const;

    virtual void DrawGraphic(Graphics& graphics, const GraphicDrawArgs& args) = 0;
    // True when a pointer at this screen point hits the graphic (its rectangle by default).
    virtual bool HitTest(Vec2 screenPoint, const Rect& screenRect) const {
        return screenRect.Contains(screenPoint);
    }

    // Preferred size for layout, in canvas units; negative when the graphic has none.
    virtual float PreferredWidth() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
};

}  // namespace host::ui

namespace host::ui {

// Nine places in a rectangle, for text alignment and layout child alignment.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom.
inline float AnchorYFromTop(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

}  // namespace host::ui
