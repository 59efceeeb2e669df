/*
 * Moves, jumps and scales objects over time, one step per frame. The three object tasks read their
 * start value, build a closure that sets the object, and leave the timing to Animate, which feeds
 * it progress shaped by an Ease.
 */
#include "board/BoardMotion.h"

#include <algorithm>

#include "host/Time.h"

namespace Tessel::motion {

float Ease::operator()(float t) const {
    switch (kind) {
        case Kind::InQuad:
            return t * t;
        case Kind::SmoothStep:
            return t * t * (3 - 2 * t);
        case Kind::InBack:
            // Goes below 0 early on and still ends at 1. With overshoot 2, t = 0.5 gives 0.25 *
            // (1.5 - 2) = -0.125.
            return t * t * ((overshoot + 1) * t - overshoot);
        default:
            return t;
    }
}

host::Task Animate(float duration, Ease ease, std::function<void(float)> apply) {
    if (duration <= 0) {
        apply(1.0f);
        co_return;
    }
    float elapsed = 0;
    for (;;) {
        // Waits before the first step, so nothing is applied in the frame the animation starts.
        co_await host::WaitFrames(1);
        elapsed += host::Time::DeltaTime();
        const float t = std::min(1.0f, elapsed / duration);
        // Passes an exact 1 at the end, which lets the movers set the target itself and not a
        // rounded blend.
        apply(t >= 1.0f ? 1.0f : ease(t));
        if (t >= 1.0f) co_return;
    }
}

host::Task MoveTo(host::Ref<host::Object> object, host::Vec3 to, float duration, Ease ease) {
    if (!object) co_return;
    const host::Vec3 from = object->transform().position();
    // The reference is tested at each step because the object may be destroyed in mid-flight.
    std::function<void(float)> apply = [object, from, to](float k) {
        if (object) object->transform().SetPosition(k >= 1 ? to : host::mathf::Lerp(from, to, k));
    };
    auto animation = Animate(duration, ease, apply);
    co_await animation;
}

host::Task JumpTo(host::Ref<host::Object> object, host::Vec3 to, float power, float duration) {
    if (!object) co_return;
    const host::Vec3 from = object->transform().position();
    std::function<void(float)> apply = [object, from, to, power](float k) {
        if (!object) return;
        host::Vec3 p = host::mathf::Lerp(from, to, k);
        // 4k(1 - k) is 0 at both ends and 1 halfway, so `power` is the peak height; with power 2,
        // k = 0.25 adds 1.5.
        p.y += power * 4 * k * (1 - k);
        object->transform().SetPosition(p);
    };
    auto animation = Animate(duration, Linear, apply);
    co_await animation;
}

host::Task ScaleTo(host::Ref<host::Object> object, host::Vec3 to, float duration, Ease ease) {
    if (!object) co_return;
    const host::Vec3 from = object->transform().localScale;
    std::function<void(float)> apply = [object, from, to](float k) {
        if (object) object->transform().localScale = k >= 1 ? to : host::mathf::Lerp(from, to, k);
    };
    auto animation = Animate(duration, ease, apply);
    co_await animation;
}

}  // namespace Tessel::motion
