/*
 * Scrolls by writing the content's anchoredPosition; the viewport itself never moves. Dragging and
 * the wheel work out a wanted position, CalculateOffset says how far that lies outside the edges,
 * and SetContentPosition applies it and raises onValueChanged. Update takes over between gestures,
 * springing the content back or letting it glide, and during a drag it measures the velocity that
 * the glide will start from. OnDrag does nothing until OnBeginDrag has recorded the starting
 * points.
 */
#include "host/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "host/Time.h"
#include "host/ui/Canvas.h"

namespace host::ui {
namespace {

float& At(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float At(const Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}

// Past the edge the content follows the finger less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    // The result approaches viewSize but never reaches it. With a view of 500, a pull of 100 past
    // the edge shows as about 49.5.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower limit keeps the division below from blowing up when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step has reached or passed the target from the side it started on. Stopping
    // there with zero velocity prevents a swing back and forth.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return &RectOf(object());
}

void ScrollRect::GetBounds(Bounds& view, Bounds& cb) const {
    const Rect vr = ViewRect()->CanvasRect();
    view = {{vr.x, vr.y}, {vr.x + vr.w, vr.y + vr.h}};
    RectTransform* c = content.Get();
    if (!c) {
        cb = view;
        return;
    }
    const Rect cr = c->CanvasRect();
    cb = {{cr.x, cr.y}, {cr.x + cr.w, cr.y + cr.h}};
    for (int a = 0; a < 2; ++a) {
        const float diff = At(view.size(), a) - At(cb.size(), a);
        if (diff > 0) {
            // The missing length is split by the pivot, so short content rests against its pivot
            // side. With a view of 500, content of 300 and pivot.y 1, the lower bound drops by 200
            // and the upper one stays, which holds a short list at the top.
            const float pv = At(c->pivot, a);
            At(cb.min, a) -= diff * pv;
            At(cb.max, a) += diff * (1 - pv);
        }
    }
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view, cb;
    GetBounds(view, cb);
    const bool enabled[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabled[a]) continue;
        const float mn = At(cb.min, a) + At(delta, a), mx = At(cb.max, a) + At(delta, a);
        // GetBounds made the content at least as long as the view, so a gap can open at one end
        // only. For a view of 0 to 500 and content of -300 to 500, a delta of -50 leaves the upper
        // end at 450 and the offset is 50.
        if (mn > At(view.min, a))
            At(offset, a) = At(view.min, a) - mn;
        else if (mx < At(view.max, a))
            At(offset, a) = At(view.max, a) - mx;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    // An unchanged position raises no event, so listeners hear about real movement only.
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    onValueChanged(normalizedPosition());
}

Vec2 ScrollRect::PointerInCanvas(Vec2 screen) const {
    const Canvas* canvas = RectOf(object()).canvas();
    // Without a canvas the y axis is still flipped, because content positions count upwards and
    // screen pixels downwards.
    return canvas ? canvas->ScreenToCanvas(screen) : Vec2{screen.x, -screen.y};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    // From where the finger went down, so the content does not lag by the drag threshold.
    pointerStart_ = PointerInCanvas(e.pressPosition);
    // Every drag position is computed from these two starting points rather than from the last
    // event, so rounding and edge corrections do not add up.
    contentStart_ = content->anchoredPosition;
    velocity = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vec2 position = contentStart_ + (PointerInCanvas(e.position) - pointerStart_);
    // The bounds describe the content where it is now, so the wanted position is passed as a
    // difference from that.
    const Vec2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    // Adding the offset has put the content exactly at the edge; an elastic area now gives part of
    // the pull back. The offset points inwards, so subtracting the damped amount moves outwards:
    // an offset of -100 in a view of 500 ends about 49.5 past the edge.
    if (movementType == MovementType::Elastic) {
        Bounds view, cb;
        GetBounds(view, cb);
        for (int a = 0; a < 2; ++a)
            if (At(offset, a) != 0) At(position, a) -= RubberDelta(At(offset, a), At(view.size(), a));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is left alone, since Update glides on with it.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vec2 delta = e.scrollDelta;
    // A one-axis area scrolls with whichever wheel axis moved more.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    // A wheel turned up moves the content down, which brings what lies above into view.
    delta.y = -delta.y;
    Vec2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Only a clamped area is corrected here. An elastic one may go past the edge, and Update pulls
    // it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::Update() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 position = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                float speed = At(velocity, a);
                At(position, a) =
                    SmoothDamp(At(position, a), At(position, a) + At(offset, a), speed, elasticity, dt);
                // Below one unit per second the axis is stopped, otherwise the shrinking speed
                // would keep Update moving the content by invisible amounts.
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity, a) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, half a second leaves about 37 percent of the speed, however many frames
                // it took.
                At(velocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity, a)) < 1) At(velocity, a) = 0;
                At(position, a) += At(velocity, a) * dt;
            } else {
                At(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    // Without a previous position the first frame would read the content's whole offset as
    // movement.
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        const Vec2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
        // Blends towards the latest speed, by a fifth in a frame of 0.02 seconds, so one jerky
        // frame does not decide the glide after release.
        velocity = mathf::Lerp(velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    prevPosition_ = c->anchoredPosition;
    havePrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() const {
    Bounds view, cb;
    GetBounds(view, cb);
    const float hidden = cb.size().x - view.size().x;
    // Nothing is hidden, so the division below would be by zero; the answer is one end or the
    // other.
    if (hidden <= 0) return view.min.x > cb.min.x ? 1.0f : 0.0f;
    return (view.min.x - cb.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds view, cb;
    GetBounds(view, cb);
    const float hidden = cb.size().y - view.size().y;
    if (hidden <= 0) return view.min.y > cb.min.y ? 1.0f : 0.0f;
    return (view.min.y - cb.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    // Each axis that moves raises onValueChanged by itself, so a diagonal jump raises it twice,
    // the first time with only x moved.
    SetNormalizedPositionAxis(p.x, 0);
    SetNormalizedPositionAxis(p.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float v, int a) {
    RectTransform* c = content.Get();
    if (!c) return;
    Bounds view, cb;
    GetBounds(view, cb);
    const float hidden = At(cb.size(), a) - At(view.size(), a);
    // The inverse of the normalized getters. With view.min at 0 and 300 units hidden, 0.5 asks for
    // a content minimum of -150.
    const float wantMin = At(view.min, a) - v * hidden;
    const float move = wantMin - At(cb.min, a);
    if (std::fabs(move) < 1e-4f) return;
    Vec2 p = c->anchoredPosition;
    At(p, a) += move;
    c->anchoredPosition = p;  // set directly: a programmatic jump ignores the axis switches
    onValueChanged(normalizedPosition());
    // Otherwise leftover inertia would carry the content away from the position just set.
    At(velocity, a) = 0;
}

}  // namespace host::ui
