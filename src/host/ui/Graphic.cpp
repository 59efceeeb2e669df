/*
 * Finds a graphic's rectangle and canvas through its object, and multiplies colour, tint and group
 * alpha for drawing.
 */
#include "host/ui/Graphic.h"

#include "host/ui/Canvas.h"

namespace host::ui {

RectTransform& Graphic::rectTransform() const {
    return RectOf(object());
}

Canvas* Graphic::canvas() const {
    return object().GetComponentInParent<Canvas>();
}

Color Graphic::DrawColor(float alpha) const {
    Color c = color * transitionTint;
    c.a *= alpha;
    return c;
}

}  // namespace host::ui
