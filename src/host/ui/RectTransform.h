#pragma once
// The layout half of a UI object: where its rectangle sits inside its parent's. Lives next to
// the object's Transform, whose localScale still scales the rectangle about its pivot (pressed
// buttons, tweens).
//
// Canvas units are the canvas's reference units, y up, origin at the canvas's lower left corner;
// screen pixels are output pixels, origin top left, y down, as Graphics draws them.
#include <array>

#include "host/Math.h"
#include "host/Object.h"

namespace host::ui {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Cloneable<RectTransform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    // Negative: always walked. Otherwise a promise that this object and everything under it draw
    // within its rectangle grown by this many canvas units on each side (turns, presses and
    // children that stick out included): a canvas walk, drawing or hit-testing, then passes the
    // whole subtree over while that box is off the canvas or outside the clip. A long scrolling
    // list keeps its far items off the frame's bill this way.
    float cullOutside = -1;

    // The rectangle in its own space: size, and the lower left corner relative to the pivot.
    Rect rect() const;
    Vec2 Size() const {
        const Rect r = rect();
        return {r.w, r.h};
    }
    // The size this rectangle has inside a parent of the given size (layout works out the
    // parent's once for all its children).
    Vec2 SizeIn(Vec2 parentSize) const {
        return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }

    // The rectangle in canvas units (scale of the Transforms above included), and on screen.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // Corners lower left, upper left, upper right, lower right: screen pixels with y up for
    // overlay canvases, the camera's world for the other modes.
    std::array<Vec3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void Stretch();
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }

    // The canvas this rectangle belongs to (the nearest one above), or null.
    Canvas* canvas() const;

    // Size of the parent's rectangle in canvas units before scaling; the screen's for a root.
    Vec2 ParentSize() const;
};

// Placement of an object's rectangle in its canvas: the pivot point and the accumulated scale.
struct RectPlacement {
    Vec2 pivotPos;          // canvas units
    Vec2 scale{1, 1};       // product of the localScales from the canvas down
    Rect local;             // RectTransform::rect()
    float cullMargin = -1;  // RectTransform::cullOutside of this object (not inherited)
    Rect CanvasRect() const {
        return {pivotPos.x + local.x * scale.x, pivotPos.y + local.y * scale.y, local.w * scale.x,
                local.h * scale.y};
    }
};
RectPlacement PlacementOf(const Object& object);
// The placement of `child` given its parent's, without walking up again.
RectPlacement ChildPlacement(const RectPlacement& parent, const Object& child);

// Adds a RectTransform to an object under `parent` with the given anchors and size.
Object* CreateUiObject(std::string name, Object* parent, Vec2 anchorMin = {0.5f, 0.5f},
                       Vec2 anchorMax = {0.5f, 0.5f}, Vec2 sizeDelta = {100, 100},
                       Vec2 anchoredPosition = {});
RectTransform& RectOf(Object& object);

}  // namespace host::ui
