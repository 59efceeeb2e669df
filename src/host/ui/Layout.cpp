/*
 * Sizes and places rectangles from their content. Controllers add themselves to a shared list when
 * enabled and leave it when disabled; RunLayout picks those under a root, orders them and calls
 * SetLayout on each. PreferredSize connects the controllers: it asks an object's layout group,
 * which may ask its children through PreferredSize in turn, so nested rows are measured
 * recursively. Results are written straight into the RectTransforms, where later controllers read
 * them.
 */
#include "host/ui/Layout.h"

#include <algorithm>

#include "host/Services.h"

namespace host::ui {
namespace {

template <class T>
T* Enabled(const Object& o) {
    T* t = o.GetComponent<T>();
    return t && t->enabled() ? t : nullptr;
}

// Inactive children and those without a RectTransform are left out, so they take neither a slot
// nor spacing.
std::vector<RectTransform*> LayoutChildren(const Object& o) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < o.transform().childCount(); ++i) {
        Object& c = o.transform().GetChild(i).object();
        if (!c.activeSelf()) continue;
        if (auto* rt = c.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Enabled controllers, so a canvas finds its few without visiting every object.
std::vector<Ref<LayoutController>>& Controllers() {
    static std::vector<Ref<LayoutController>> all;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Services::OnReset([] { Controllers().clear(); });
    }
    return all;
}

int Depth(const Object& o) {
    int d = 0;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) ++d;
    return d;
}

}  // namespace

void LayoutController::OnEnable() {
    auto& all = Controllers();
    // Drops references to objects that are gone, so the list does not grow with dead entries.
    std::erase_if(all, [](const Ref<LayoutController>& c) { return !c; });
    all.emplace_back(this);
}

void LayoutController::OnDisable() {
    std::erase_if(Controllers(), [this](const Ref<LayoutController>& c) { return !c || c.Get() == this; });
}

// Graphics answer a negative size for "none", so starting from -1 tells that apart from a real 0.
// Of several enabled graphics the largest counts.
float PreferredSize(const Object& o, Axis axis) {
    if (auto* g = Enabled<HorizontalLayoutGroup>(o))
        return axis == Axis::Horizontal ? g->PreferredWidth() : g->PreferredHeight();
    float best = -1;
    o.ForEachComponent<Graphic>([&](Graphic* gr) {
        if (gr->enabled())
            best = std::max(best, axis == Axis::Horizontal ? gr->PreferredWidth() : gr->PreferredHeight());
    });
    if (best >= 0) return best;
    if (auto* rt = o.GetComponent<RectTransform>())
        return axis == Axis::Horizontal ? rt->Size().x : rt->Size().y;
    return 0;
}

// Paddings of 10 and 10, children of 30 and 50 and a spacing of 5 give 105. Children whose width
// is not controlled count at the size they have inside this rectangle.
float HorizontalLayoutGroup::PreferredWidth() const {
    const auto kids = LayoutChildren(object());
    const Vec2 own = RectOf(object()).Size();
    float total = padding.left + padding.right;
    for (size_t i = 0; i < kids.size(); ++i) {
        const Object& k = kids[i]->object();
        total += childControlWidth ? PreferredSize(k, Axis::Horizontal) : kids[i]->SizeIn(own).x;
        if (i > 0) total += spacing;
    }
    return total;
}

float HorizontalLayoutGroup::PreferredHeight() const {
    const Vec2 own = RectOf(object()).Size();
    float tallest = 0;
    for (auto* k : LayoutChildren(object()))
        tallest = std::max(
            tallest, childControlHeight ? PreferredSize(k->object(), Axis::Vertical) : k->SizeIn(own).y);
    return padding.top + padding.bottom + tallest;
}

void HorizontalLayoutGroup::SetLayout() {
    const auto kids = LayoutChildren(object());
    // Also protects the code below, where n - 1 would wrap around and spare would be divided by 0.
    if (kids.empty()) return;
    const Vec2 size = RectOf(object()).Size();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const size_t n = kids.size();

    std::vector<float> widths(n), heights(n);
    float total = spacing * float(n - 1);
    for (size_t i = 0; i < n; ++i) {
        const Object& k = kids[i]->object();
        widths[i] = childControlWidth ? PreferredSize(k, Axis::Horizontal) : kids[i]->SizeIn(size).x;
        heights[i] = childControlHeight ? (childForceExpandHeight ? innerH : PreferredSize(k, Axis::Vertical))
                                        : kids[i]->SizeIn(size).y;
        total += widths[i];
    }
    // Spare room goes to every child's slot when expanding, else the row moves by the alignment.
    const float spare = std::max(0.0f, innerW - total);
    // With an inner width of 200, children of 40 and 60 and a spacing of 10, 90 is spare.
    // Expanding adds 45 to each slot, so the second starts at 95; otherwise a centred row starts
    // at 45.
    const float extra = childForceExpandWidth ? spare / float(n) : 0.0f;
    float x = padding.left + (childForceExpandWidth ? 0.0f : spare * AnchorX(childAlignment));
    for (size_t i = 0; i < n; ++i) {
        RectTransform& rt = *kids[i];
        float w = widths[i], slotX = x;
        if (childControlWidth)
            w += extra;
        else
            slotX += extra * AnchorX(childAlignment);
        const float h = heights[i];
        const float y = padding.top + (innerH - h) * AnchorYFromTop(childAlignment);
        // Anchoring at the parent's top left corner makes sizeDelta the plain size and
        // anchoredPosition the pivot's offset from that corner, with y negative downwards. A 40x20
        // child in the corner with a centred pivot gets (20, -10). This replaces the child's own
        // anchors even when its size is not controlled.
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = {w, h};
        rt.anchoredPosition = {slotX + rt.pivot.x * w, -(y + (1 - rt.pivot.y) * h)};
        // Advances by the whole slot, whether the child was widened to fill it or just aligned
        // inside it.
        x += widths[i] + extra + spacing;
    }
}

// With neither a layout group nor a graphic that has a size, PreferredSize returns the current
// size and the rectangle keeps it.
void ContentSizeFitter::SetLayout() {
    RectTransform& rt = RectOf(object());
    if (horizontalFit != FitMode::Unconstrained)
        rt.SetSizeWithCurrentAnchors(Axis::Horizontal, PreferredSize(object(), Axis::Horizontal));
    if (verticalFit != FitMode::Unconstrained)
        rt.SetSizeWithCurrentAnchors(Axis::Vertical, PreferredSize(object(), Axis::Vertical));
}

void RunLayout(Object& root) {
    struct Item {
        LayoutController* controller;
        int depth;
        bool fitter;
    };
    std::vector<Item> items;
    for (auto& r : Controllers()) {
        LayoutController* c = r.Get();
        // The list is shared by all canvases, so controllers outside this root are skipped along
        // with dead and disabled ones.
        if (!c || !c->isActiveAndEnabled() || !c->transform().IsChildOf(root.transform())) continue;
        items.push_back({c, Depth(c->object()), dynamic_cast<ContentSizeFitter*>(c) != nullptr});
    }
    if (items.empty()) return;
    // Children before parents; on one object the fitter takes the group's preferred size first,
    // then the group fills the new rectangle.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Deeper objects come first, because a parent's preferred size depends on its children's
        // sizes. The stable sort leaves equals in the order they were enabled.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.fitter && !b.fitter;
    });
    // Twice: a parent's fitter can resize children that the first pass laid out at the old size.
    for (int pass = 0; pass < 2; ++pass)
        for (const Item& it : items) it.controller->SetLayout();
}

}  // namespace host::ui
