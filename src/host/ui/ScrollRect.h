#pragma once
// A scroll area: content moved inside a viewport by dragging, with inertia after release and
// an elastic (or hard) edge.
#include "host/Event.h"
#include "host/ui/PointerEvents.h"
#include "host/ui/RectTransform.h"

namespace host::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Cloneable<ScrollRect, Behaviour>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    Ref<RectTransform> content;
    // The visible window; this object's rectangle when null.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back inside (roughly).
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed left after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    // Canvas units per second.
    Vec2 velocity;
    Event<Vec2> onValueChanged;

    // 0 left / bottom, 1 right / top.
    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void Update() override;
    void OnDisable() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

  private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    RectTransform* ViewRect() const;
    // Content and view bounds in canvas units; content smaller than the view is widened to it.
    void GetBounds(Bounds& view, Bounds& contentBounds) const;
    // How far the content must move to be back in bounds if it moved by delta.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    void SetNormalizedPositionAxis(float v, int axis);
    Vec2 PointerInCanvas(Vec2 screen) const;

    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_, prevPosition_;
    bool havePrev_ = false;
};

}  // namespace host::ui
