#pragma once
// A value between a minimum and a maximum, shown by a fill and a handle, set by pressing or
// dragging along the slider. As an on/off switch (`flipOnTap`) a tap anywhere on it, the handle
// included, flips it between its two ends; a drag still slides it.
#include "host/Event.h"
#include "host/ui/Selectable.h"

namespace host::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Cloneable<Slider, Selectable>, public IDragHandler, public IPointerClickHandler {
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool flipOnTap = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(mathf::Lerp(minValue, maxValue, t)); }

    void OnEnable() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void UpdateVisuals();

  private:
    void SetFromPointer(Vec2 screenPoint);
    float value_ = 0;
};

}  // namespace host::ui
