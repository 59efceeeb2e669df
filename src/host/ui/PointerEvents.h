#pragma once
// Pointer event interfaces. A component implements the ones it handles; the event system
// sends each event to the nearest object, from the one hit upwards, with a handler for it.
#include "host/Math.h"
#include "host/Ref.h"

namespace host {
class Object;
}

namespace host::ui {

struct PointerEventData {
    Vec2 position;                      // screen pixels, origin top left
    Vec2 pressPosition;                 // where the press began
    Vec2 delta;                         // movement since the last event, screen pixels
    Vec2 scrollDelta;                   // wheel steps, y up
    Ref<Object> pointerPressRaycast;    // the graphic's object the press hit
    Ref<Object> pointerCurrentRaycast;  // the graphic's object under the pointer now
    bool dragging = false;
    bool eligibleForClick = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace host::ui
