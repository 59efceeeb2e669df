/*
 * Works out where a UI rectangle lies, first in its own space, then in canvas units, then on
 * screen or in the world. Sizes depend on the parent's size, so rect() climbs through ParentSize()
 * until it meets a root canvas in a screen mode or runs out of parents. Positions go the other
 * way: PlacementOf recurses to the root and ChildPlacement adds one level at a time on the way
 * back. Nothing is cached here, so a changed anchor, pivot or scale shows in the next call, and
 * each call pays for the walk.
 */
#include "host/ui/RectTransform.h"

#include "host/ui/Canvas.h"

namespace host::ui {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// A root canvas in a screen mode is sized by the screen, not by its own fields.
const Canvas* ScreenRootCanvasOn(const Object& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    if (c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace) return c;
    return nullptr;
}

// Ancestors without a RectTransform are skipped. This agrees with ChildPlacement, where such an
// object hands its parent's rectangle on unchanged.
const RectTransform* ParentRect(const Object& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (auto* rt = t->object().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

}  // namespace

Vec2 RectTransform::ParentSize() const {
    if (const RectTransform* p = ParentRect(object())) return p->Size();
    return Canvas::ScreenSize();
}

namespace {

Rect LocalRect(const RectTransform& rt, Vec2 parentSize) {
    Vec2 size;
    if (const Canvas* c = ScreenRootCanvasOn(rt.object())) {
        const Rect px = c->PixelRect();
        const float s = c->EffectiveScaleFactor();
        // Pixels become canvas units here: a canvas 1920 pixels wide with a scale factor of 2 is
        // 960 units wide.
        size = {px.w / s, px.h / s};
    } else {
        size = Mul(parentSize, rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
    }
    // The pivot is the origin of local space, so a width of 200 with pivot.x 0.25 gives a left
    // edge at -50.
    return {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
}

}  // namespace

Rect RectTransform::rect() const {
    // LocalRect ignores the parent size for such a canvas, so an empty one will do and the climb
    // ends here.
    if (ScreenRootCanvasOn(object())) return LocalRect(*this, {});
    return LocalRect(*this, ParentSize());
}

RectPlacement PlacementOf(const Object& o) {
    RectPlacement p;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    const Canvas* ownCanvas = o.GetComponent<Canvas>();
    const Transform* parentT = o.transform().parent();
    if (!parentT || (ownCanvas && ownCanvas->isRootCanvas())) {
        p.local = rt ? rt->rect() : Rect{0, 0, Canvas::ScreenSize().x, Canvas::ScreenSize().y};
        // Puts the lower left corner of the root at canvas position 0, 0. The scale stays 1, so
        // the root's own localScale is not part of any placement below it.
        p.pivotPos = {-p.local.x, -p.local.y};
        return p;
    }
    return ChildPlacement(PlacementOf(parentT->object()), o);
}

RectPlacement ChildPlacement(const RectPlacement& parent, const Object& o) {
    RectPlacement p;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    const Vec2 localScale{o.transform().localScale.x, o.transform().localScale.y};
    if (!rt) {
        // A plain object passes its parent's rectangle through.
        p = parent;
        p.scale = Mul(parent.scale, localScale);
        // A plain object has made no promise about its bounds, so the margin copied from the
        // parent must not survive.
        p.cullMargin = -1;
        return p;
    }
    const Rect pr = parent.local;
    // The reference point lies between the anchors in the same proportion as the pivot lies in the
    // rectangle; with equal anchors it is simply the anchor.
    const Vec2 anchorAtPivot{mathf::Lerp(rt->anchorMin.x, rt->anchorMax.x, rt->pivot.x),
                             mathf::Lerp(rt->anchorMin.y, rt->anchorMax.y, rt->pivot.y)};
    // Take a parent with local {-400, -300, 800, 600}, its pivot at {400, 300} and scale 1. A
    // child with centred anchors and pivot, size 100 x 100 and anchoredPosition {10, 0} gets
    // offset {10, 0}, pivotPos {410, 300} and a canvas rectangle starting at {360, 250}.
    const Vec2 offset = Vec2{pr.x, pr.y} + Mul(Vec2{pr.w, pr.h}, anchorAtPivot) + rt->anchoredPosition;
    p.pivotPos = parent.pivotPos + Mul(offset, parent.scale);
    p.scale = Mul(parent.scale, localScale);
    // The parent's size is already known here; asking rect() would walk the chain again. A
    // child is never a root canvas, so the anchors always apply.
    const Vec2 size = Mul(Vec2{pr.w, pr.h}, rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
    p.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    p.cullMargin = rt->cullOutside;
    return p;
}

Rect RectTransform::CanvasRect() const {
    return PlacementOf(object()).CanvasRect();
}

Canvas* RectTransform::canvas() const {
    return object().GetComponentInParent<Canvas>();
}

Rect RectTransform::ScreenRect() const {
    const Canvas* c = canvas();
    if (!c) return CanvasRect();
    return c->CanvasToScreen(CanvasRect());
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect c = CanvasRect();
    const Vec2 canvasCorners[4] = {{c.x, c.y}, {c.x, c.y + c.h}, {c.x + c.w, c.y + c.h}, {c.x + c.w, c.y}};
    std::array<Vec3, 4> out;
    const Canvas* cv = canvas();
    if (!cv) {
        for (int i = 0; i < 4; ++i) out[size_t(i)] = canvasCorners[i];
        return out;
    }
    const Canvas& root = cv->rootCanvas();
    const Canvas::ScreenMapping m = cv->Mapping();
    // With no camera set, a camera canvas takes the overlay branch below.
    const Camera* cam = root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : nullptr;
    const float screenH = Canvas::ScreenSize().y;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = canvasCorners[i];
        if (m.world) {
            // A world canvas: through its own transform.
            out[size_t(i)] = m.world->TransformPoint(Vec3{p.x - m.origin.x, p.y - m.origin.y, 0});
        } else if (cam) {
            // On the plane the camera shows the canvas at.
            const Vec2 s = m.ToScreen(p);
            out[size_t(i)] = cam->ScreenToWorldPoint(Vec3{s.x, s.y, root.planeDistance});
        } else {
            // An overlay: screen pixels, y up.
            const Vec2 s = m.ToScreen(p);
            out[size_t(i)] = Vec3{s.x, screenH - s.y, 0};
        }
    }
    return out;
}

// Solves the size formula of LocalRect for sizeDelta. In a parent 800 wide with anchors 0 to 1, a
// wanted width of 300 stores -500. The result holds for the parent's present size only; with
// stretched anchors a later change of the parent changes this size too.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vec2 parent = ParentSize();
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

Object* CreateUiObject(std::string name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta,
                       Vec2 anchoredPosition) {
    Object* o = CreateObject(std::move(name), parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = sizeDelta;
    rt->anchoredPosition = anchoredPosition;
    return o;
}

// Adds the component when it is missing, so a call that looks like a query can change the object.
RectTransform& RectOf(Object& o) {
    if (auto* rt = o.GetComponent<RectTransform>()) return *rt;
    return *o.AddComponent<RectTransform>();
}

}  // namespace host::ui
