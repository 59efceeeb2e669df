/*
 * Keeps a value within its limits and turns pointer positions into values. Presses, drags and taps
 * all end in SetValue, which clamps, updates the fill and handle anchors, and then notifies. The
 * visuals are only anchors within the parents of the fill and handle, so they follow a resize
 * without further work.
 */
#include "host/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace host::ui {
namespace {

bool Horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::SetValue(float v, bool notify) {
    // The limits may be given in either order; normalizedValue copes with a reversed range as
    // well.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged(value_);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = Horizontal(direction) ? 0 : 1;
    // The fill spans from its starting end to the value. At t = 0.3 its anchors run from 0 to 0.3,
    // or from 0.7 to 1 when reversed; the other axis stays stretched.
    auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (Reversed(direction))
            set(fill->anchorMin, 1 - t);
        else
            set(fill->anchorMax, t);
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        const float at = Reversed(direction) ? 1 - t : t;
        set(handle->anchorMin, at);
        set(handle->anchorMax, at);
    }
}

void Slider::SetFromPointer(Vec2 p) {
    // The area the handle (or else the fill) slides in; the slider's own rectangle without them.
    const RectTransform* area = nullptr;
    // The handle's parent is preferred to the fill's, and the search ends at the first parent with
    // a RectTransform.
    for (const Ref<RectTransform>* r : {&handleRect, &fillRect})
        if (RectTransform* rt = r->Get())
            if (auto* parent = rt->transform().parent())
                if ((area = parent->object().GetComponent<RectTransform>())) break;
    if (!area) area = &RectOf(object());
    const Rect r = area->ScreenRect();
    float t = 0;
    // Screen y runs downwards, so a vertical slider measures up from the bottom edge r.y + r.h. An
    // area without extent gives 0 instead of dividing by zero.
    if (Horizontal(direction))
        t = r.w > 0 ? (p.x - r.x) / r.w : 0;
    else
        t = r.h > 0 ? (r.y + r.h - p.y) / r.h : 0;
    t = mathf::Clamp01(t);
    SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // A switch waits for the release: the tap flips it, a drag slides it.
    if (!IsInteractable() || flipOnTap) return;
    SetFromPointer(e.position);
}

void Slider::OnPointerClick(PointerEventData& e) {
    // A click that ends a drag must not flip the switch, as the drag has already set the value.
    if (!flipOnTap || e.dragging || !IsInteractable()) return;
    SetNormalizedValue(normalizedValue() >= 0.5f ? 0.0f : 1.0f);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    SetFromPointer(e.position);
}

}  // namespace host::ui
