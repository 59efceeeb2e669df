/*
 * Maps canvas units to screen pixels and walks the object tree under a canvas to draw or hit-test
 * its graphics. Enabled canvases sit in one registry, from which CanvasesInDrawOrder picks and
 * sorts those that sort on their own. Draw runs the layout, works out one ScreenMapping and gives
 * callbacks to CanvasWalker, whose recursion carries alpha, group flags and clip down by value.
 * Layout has to run before a walk, because Walk doesn't run it and takes the rectangles as they
 * stand.
 */
#include "host/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "host/Engine.h"
#include "host/Services.h"
#include "host/SortingLayers.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Graphic.h"
#include "host/ui/Layout.h"
#include "host/ui/Mask.h"

namespace host::ui {
namespace {

// Enabled canvases. Refs, so a canvas torn down without OnDisable cannot dangle here.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // The callback calls Registry() again; the flag is already set by then, so it clears the
        // list without registering a second time.
        Services::OnReset([] { Registry().clear(); });
    }
    return canvases;
}

// Rectangles that don't meet give a zero size, not a negative one: x spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A disabled canvas counts as none, so a walk goes on through its subtree as part of the canvas
// above.
Canvas* OwnCanvas(const Object& o) {
    Canvas* c = o.GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

// Sibling indices from the scene root down, the active scene before the persistent one.
std::vector<int> HierarchyPath(const Object& o) {
    std::vector<int> path;
    for (const Transform* t = &o.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    auto* e = Engine::CurrentOrNull();
    const bool inActive = e && o.scene() == e->scenes().ActiveScene();
    // Pushed last, so first after the reverse: the scene outweighs the indices. The third child of
    // the second root object in the active scene gives {0, 1, 2}. A parent's path is a prefix of
    // its child's and sorts before it.
    path.push_back(inActive ? 0 : 1);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void Canvas::OnEnable() {
    auto& r = Registry();
    std::erase_if(r, [](const Ref<Canvas>& c) { return !c; });
    r.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    for (auto& r : Registry())
        if (Canvas* c = r.Get()) out.push_back(c);
    return out;
}

// Canvases above count even when disabled, unlike in OwnCanvas.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->object().GetComponent<Canvas>()) return false;
    return true;
}

// The climb goes on to the top and keeps the last canvas met, so the outermost wins, not the
// nearest.
const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->object().GetComponent<Canvas>()) root = c;
    return *root;
}

Canvas& Canvas::rootCanvas() {
    // as_const picks the const overload; without it this would call itself without end.
    return const_cast<Canvas&>(std::as_const(*this).rootCanvas());
}

int Canvas::SortingLayerRank() const {
    const Canvas& c = SortsOnItsOwn() ? *this : rootCanvas();
    return SortingLayers::Rank(c.sortingLayerName);
}

int Canvas::SortingOrder() const {
    return SortsOnItsOwn() ? sortingOrder : rootCanvas().sortingOrder;
}

bool Canvas::IsOverlay() const {
    const Canvas& root = rootCanvas();
    return root.renderMode == RenderMode::ScreenSpaceOverlay ||
           (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera);
}

Vec2 Canvas::ScreenSize() {
    return Camera::ScreenSize();
}

const Camera* Canvas::EventCamera() const {
    const Canvas& root = rootCanvas();
    if (const Camera* c = root.worldCamera.Get()) return c;
    return root.renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

float Canvas::EffectiveScaleFactor() const {
    const Canvas& root = rootCanvas();
    // Mapping calls back here only for screen modes, so the two don't recurse.
    if (root.renderMode == RenderMode::WorldSpace) return Mapping().scale;
    const Rect px = root.PixelRect();
    if (auto* scaler = root.object().GetComponent<CanvasScaler>())
        return scaler->ScaleFactorFor({px.w, px.h});
    // Kept above zero because ToCanvas divides by it.
    return root.scaleFactor > 0 ? root.scaleFactor : 1;
}

Rect Canvas::PixelRect() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode == RenderMode::ScreenSpaceCamera)
        if (const Camera* c = root.worldCamera.Get()) return c->pixelRect();
    const Vec2 s = ScreenSize();
    return {0, 0, s.x, s.y};
}

Canvas::ScreenMapping Canvas::Mapping(const Camera* camera) const {
    const Canvas& root = rootCanvas();
    ScreenMapping m;
    if (root.renderMode != RenderMode::WorldSpace) {
        m.scale = EffectiveScaleFactor();
        m.viewport = root.PixelRect();
        return m;
    }
    m.camera = camera ? camera : EventCamera();
    m.world = &root.transform();
    const RectTransform* rt = root.object().GetComponent<RectTransform>();
    const Rect r = rt ? rt->rect() : Rect{};
    // A root rect of {-50, -25, 100, 50} gives origin {50, 25}, so canvas point {50, 25} lands on
    // the transform's local {0, 0}.
    m.origin = {-r.x, -r.y};
    m.valid = m.camera != nullptr;
    // Only the vertical scale counts: 100 pixels per unit and a lossy y scale of 0.01 make 1 pixel
    // per canvas unit.
    m.scale = m.camera ? m.camera->PixelsPerUnit() * std::fabs(root.transform().lossyScale().y) : 1;
    if (m.scale <= 0) m.scale = 1;
    return m;
}

Vec2 Canvas::ScreenMapping::ToScreen(Vec2 p) const {
    // Canvas y runs up from the bottom, screen y down from the top. With a 540 x 960 viewport at
    // 0, 0 and scale 0.5, canvas point {100, 200} becomes {50, 860}.
    if (!world) return {viewport.x + p.x * scale, viewport.y + viewport.h - p.y * scale};
    if (!camera) return p;
    const Vec3 w = world->TransformPoint(Vec3{p.x - origin.x, p.y - origin.y, 0});
    return camera->WorldToScreenPoint(w).xy();
}

Rect Canvas::ScreenMapping::ToScreen(const Rect& r) const {
    if (!world)
        return {viewport.x + r.x * scale, viewport.y + viewport.h - (r.y + r.h) * scale, r.w * scale,
                r.h * scale};
    // World canvases: the box around the mapped corners (rotation is not drawn).
    const Vec2 a = ToScreen(Vec2{r.x, r.y}), b = ToScreen(Vec2{r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The inverse of the point mapping. On a world canvas the local z is dropped, and without a camera
// the point comes back unchanged.
Vec2 Canvas::ScreenMapping::ToCanvas(Vec2 p) const {
    if (!world) return {(p.x - viewport.x) / scale, (viewport.y + viewport.h - p.y) / scale};
    if (!camera) return p;
    const Vec3 l = world->InverseTransformPoint(camera->ScreenToWorldPoint(Vec3{p.x, p.y, 0}));
    return {l.x + origin.x, l.y + origin.y};
}

Rect Canvas::CanvasToScreen(const Rect& r) const {
    return Mapping().ToScreen(r);
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    return Mapping().ToScreen(p);
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    return Mapping().ToCanvas(p);
}

void Canvas::UpdateLayout() {
    // Lays out the whole tree from the root, even when called on a nested canvas.
    RunLayout(rootCanvas().object());
}

void Canvas::Draw(Graphics& graphics, const Camera* camera) {
    // A nested canvas without its own sorting is drawn by the canvas above it.
    if (!SortsOnItsOwn()) return;
    const Canvas& root = rootCanvas();
    // A camera canvas is drawn only in its own camera's pass; a null camera isn't filtered out
    // here.
    if (root.renderMode == RenderMode::ScreenSpaceCamera && root.worldCamera && camera &&
        camera != root.worldCamera.Get())
        return;
    UpdateLayout();
    const ScreenMapping mapping = Mapping(root.renderMode == RenderMode::WorldSpace ? camera : nullptr);
    if (!mapping.valid) return;
    const float scale = mapping.scale;
    CanvasWalker w;
    w.onGraphic = [&](const GraphicVisit& v) {
        // Only this graphic is skipped. The walk still visits its children, whose own group may
        // ignore the groups above and be visible again.
        if (v.alpha <= 0) return;
        GraphicDrawArgs args{this, v.screenRect, scale * std::fabs(v.scale.y), v.alpha,
                             v.graphic->transform().rotation()};
        if (v.clipped && (v.clip.w <= 0 || v.clip.h <= 0)) return;
        v.graphic->DrawGraphic(graphics, args);
    };
    w.onPushClip = [&](const Rect& r) { graphics.PushClip(r); };
    w.onPopClip = [&] { graphics.PopClip(); };
    w.Walk(*this, camera);
}

namespace {

// Passed by value down the recursion, so what one child changes never reaches its siblings. `clip`
// means something only while `clipped` is set.
struct WalkState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

struct WalkContext {
    const CanvasWalker& w;
    Canvas::ScreenMapping mapping;
    bool onScreen;  // a screen canvas: nothing outside mapping.viewport can be seen or hit
};

// The comparisons are strict: rectangles that only share an edge don't overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A subtree that promised to stay within its grown rectangle, and whose rectangle lies wholly
// off the canvas or outside the clip.
bool Culled(const WalkContext& ctx, const WalkState& st, const RectPlacement& place) {
    // A negative margin turns culling off, and a world canvas outside any mask has no bounds to
    // test against.
    if (place.cullMargin < 0 || (!st.clipped && !ctx.onScreen)) return false;
    const Rect r = place.CanvasRect();
    // The margin is in the object's own units. A margin of 10 at scale 2 grows {100, 100, 50, 50}
    // to {80, 80, 90, 90}.
    const float mx = place.cullMargin * std::fabs(place.scale.x),
                my = place.cullMargin * std::fabs(place.scale.y);
    const Rect grown = ctx.mapping.ToScreen(Rect{r.x - mx, r.y - my, r.w + 2 * mx, r.h + 2 * my});
    return !Overlap(grown, st.clipped ? st.clip : ctx.mapping.viewport);
}

void WalkObject(const WalkContext& ctx, Object& o, WalkState st, const RectPlacement& place, bool first) {
    const CanvasWalker& w = ctx.w;
    if (!o.activeSelf() || o.destroyPending()) return;
    // `first` marks the canvas being walked. It is never culled, and the override-sorting test
    // below must not stop it, or a nested canvas that sorts on its own would draw nothing.
    if (!first && Culled(ctx, st, place)) return;
    if (!first)
        if (Canvas* c = OwnCanvas(o); c && c->overrideSorting) return;
    const Rect screen = ctx.mapping.ToScreen(place.CanvasRect());
    // Groups come before graphics, so an object's own group affects its own graphics. Under an
    // alpha of 0.5, a group of 0.4 gives 0.2, or 0.4 if it ignores its parents.
    o.ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
        if (!g->enabled()) return;
        if (g->ignoreParentGroups) {
            st.alpha = g->alpha;
            st.interactable = g->interactable;
            st.blocksRaycasts = g->blocksRaycasts;
        } else {
            st.alpha *= g->alpha;
            st.interactable = st.interactable && g->interactable;
            st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
        }
    });
    const Mask* mask = o.GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    const RectMask2D* rectMask = o.GetComponent<RectMask2D>();
    if (rectMask && !rectMask->enabled()) rectMask = nullptr;
    // Reported before this object's clip is pushed: a mask clips its children, not its own
    // graphic. Hiding the mask graphic leaves the clipping in place.
    if (w.onGraphic && !(mask && !mask->showMaskGraphic)) {
        o.ForEachComponent<Graphic>([&](Graphic* g) {
            if (!g->enabled()) return;
            w.onGraphic(
                {g, screen, place.scale, st.alpha, st.interactable, st.blocksRaycasts, st.clipped, st.clip});
        });
    }
    bool pushed = false;
    if (mask || rectMask) {
        // The rectangle pushed is already cut by the masks above, so a receiver needn't intersect
        // it again.
        st.clip = st.clipped ? Intersect(st.clip, screen) : screen;
        st.clipped = true;
        if (w.onPushClip) w.onPushClip(st.clip);
        pushed = true;
    }
    // Index loop over a snapshot of the count: drawing never changes the tree, raycasting may not.
    for (int i = 0; i < o.transform().childCount(); ++i) {
        Object& child = o.transform().GetChild(i).object();
        WalkObject(ctx, child, st, ChildPlacement(place, child), false);
    }
    // The early returns all come before the push, so each push is matched by one pop.
    if (pushed && w.onPopClip) w.onPopClip();
}

}  // namespace

void CanvasWalker::Walk(Canvas& canvas, const Camera* camera) {
    Object& o = canvas.object();
    if (!o.activeInHierarchy()) return;
    WalkState st;
    if (const Transform* p = o.transform().parent()) {
        // Starts from the parent because WalkObject applies the canvas's own groups; starting at
        // the canvas would count them twice, turning an alpha of 0.5 into 0.25.
        const GroupState g = GroupStateOf(p->object());
        st.alpha = g.alpha;
        st.interactable = g.interactable;
        st.blocksRaycasts = g.blocksRaycasts;
    }
    const Canvas::ScreenMapping mapping =
        canvas.Mapping(canvas.EffectiveRenderMode() == RenderMode::WorldSpace ? camera : nullptr);
    if (!mapping.valid) return;
    WalkObject({*this, mapping, mapping.world == nullptr}, o, st, PlacementOf(o), true);
}

std::vector<Canvas*> CanvasesInDrawOrder() {
    struct Entry {
        Canvas* canvas;
        bool overlay;
        int rank, order;
        std::vector<int> path;
    };
    std::vector<Entry> entries;
    for (Canvas* c : Canvas::All()) {
        if (!c->SortsOnItsOwn() || !c->isActiveAndEnabled()) continue;
        entries.push_back(
            {c, c->IsOverlay(), c->SortingLayerRank(), c->SortingOrder(), HierarchyPath(c->object())});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Overlays go last, on top of the rest; then layer rank, then order, and hierarchy
        // position breaks the ties.
        if (a.overlay != b.overlay) return b.overlay;
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

GroupState GroupStateOf(const Object& object) {
    GroupState st;
    for (const Object* o = &object; o;
         o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
        bool stop = false;
        o->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled()) return;
            st.alpha *= g->alpha;
            st.interactable = st.interactable && g->interactable;
            st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
            // The climb ends only after this object's groups are all counted, so an ignoring group
            // still applies itself and cuts off just the objects above.
            stop = stop || g->ignoreParentGroups;
        });
        if (stop) break;
    }
    return st;
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Keeps zero out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float rx = screen.x / referenceResolution.x, ry = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blended in log space, so 0.5 treats doubling the width and halving the height alike.
            const float m = mathf::Clamp01(matchWidthOrHeight);
            // Twice the reference width and half its height give logs 1 and -1; at m = 0.5 they
            // blend to 0, a factor of 1. A plain average of 2 and 0.5 would give 1.25.
            return std::exp2(mathf::Lerp(std::log2(rx), std::log2(ry), m));
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the whole reference area on screen; Shrink's larger one
            // fills the screen and may push part of it outside.
            return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
            return std::max(rx, ry);
    }
    return 1;
}

}  // namespace host::ui
