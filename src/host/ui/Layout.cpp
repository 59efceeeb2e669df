#include "host/ui/Layout.h"

#include <algorithm>

namespace host::ui {
namespace {

template <class T>
T* Enabled(const Object& o) {
    T* t = o.GetComponent<T>();
    return t && t->enabled() ? t : nullptr;
}

std::vector<RectTransform*> LayoutChildren(const Object& o) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < o.transform().childCount(); ++i) {
        Object& c = o.transform().GetChild(i).object();
        if (!c.activeSelf()) continue;
        if (auto* rt = c.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutPass(Object& o) {
    if (!o.activeSelf()) return;
    for (int i = 0; i < o.transform().childCount(); ++i) LayoutPass(o.transform().GetChild(i).object());
    // The fitter takes the group's preferred size first, then the group fills the new rectangle.
    if (auto* f = Enabled<ContentSizeFitter>(o)) f->SetLayout();
    if (auto* g = Enabled<HorizontalLayoutGroup>(o)) g->SetLayout();
}

}  // namespace

float PreferredSize(const Object& o, Axis axis) {
    if (auto* g = Enabled<HorizontalLayoutGroup>(o))
        return axis == Axis::Horizontal ? g->PreferredWidth() : g->PreferredHeight();
    float best = -1;
    for (auto* gr : o.GetComponents<Graphic>()) {
        if (!gr->enabled()) continue;
        best = std::max(best, axis == Axis::Horizontal ? gr->PreferredWidth() : gr->PreferredHeight());
    }
    if (best >= 0) return best;
    if (auto* rt = o.GetComponent<RectTransform>()) return axis == Axis::Horizontal ? rt->Size().x : rt->Size().y;
    return 0;
}

float HorizontalLayoutGroup::PreferredWidth() const {
    const auto kids = LayoutChildren(object());
    float total = padding.left + padding.right;
    for (size_t i = 0; i < kids.size(); ++i) {
        const Object& k = kids[i]->object();
        total += childControlWidth ? PreferredSize(k, Axis::Horizontal) : kids[i]->Size().x;
        if (i > 0) total += spacing;
    }
    return total;
}

float HorizontalLayoutGroup::PreferredHeight() const {
    float tallest = 0;
    for (auto* k : LayoutChildren(object()))
        tallest = std::max(tallest, childControlHeight ? PreferredSize(k->object(), Axis::Vertical) : k->Size().y);
    return padding.top + padding.bottom + tallest;
}

void HorizontalLayoutGroup::SetLayout() {
    const auto kids = LayoutChildren(object());
    if (kids.empty()) return;
    const Vec2 size = RectOf(object()).Size();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const size_t n = kids.size();

    std::vector<float> widths(n), heights(n);
    float total = spacing * float(n - 1);
    for (size_t i = 0; i < n; ++i) {
        const Object& k = kids[i]->object();
        widths[i] = childControlWidth ? PreferredSize(k, Axis::Horizontal) : kids[i]->Size().x;
        heights[i] = childControlHeight ? (childForceExpandHeight ? innerH : PreferredSize(k, Axis::Vertical))
                                        : kids[i]->Size().y;
        total += widths[i];
    }
    // Spare room goes to every child's slot when expanding, else the row moves by the alignment.
    const float spare = std::max(0.0f, innerW - total);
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
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = {w, h};
        rt.anchoredPosition = {slotX + rt.pivot.x * w, -(y + (1 - rt.pivot.y) * h)};
        x += widths[i] + extra + spacing;
    }
}

void ContentSizeFitter::SetLayout() {
    RectTransform& rt = RectOf(object());
    if (horizontalFit != FitMode::Unconstrained)
        rt.SetSizeWithCurrentAnchors(Axis::Horizontal, PreferredSize(object(), Axis::Horizontal));
    if (verticalFit != FitMode::Unconstrained)
        rt.SetSizeWithCurrentAnchors(Axis::Vertical, PreferredSize(object(), Axis::Vertical));
}

void RunLayout(Object& root) {
    // Twice: a parent's fitter can resize children that the first pass laid out at the old size.
    LayoutPass(root);
    LayoutPass(root);
}

}  // namespace host::ui
