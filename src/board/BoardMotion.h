#pragma once
// Small frame-driven motions for the board's visuals (falls, flights, jumps, fades), written as
// tasks so they end with the behaviour that owns them.
#include <functional>

#include "host/Math.h"
#include "host/Object.h"
#include "host/Task.h"

namespace Tessel::motion {

// Plain values, so they travel into task frames by copy without owning anything.
struct Ease {
    enum class Kind { Linear, InQuad, SmoothStep, InBack } kind = Kind::Linear;
    float overshoot = 0;
    float operator()(float t) const;
};

inline constexpr Ease Linear{Ease::Kind::Linear};
inline constexpr Ease InQuad{Ease::Kind::InQuad};
inline constexpr Ease SmoothStep{Ease::Kind::SmoothStep};
// Back ease-in: pulls back first, by `overshoot`.
constexpr Ease InBack(float overshoot) {
    return {Ease::Kind::InBack, overshoot};
}

// Awaiting: make the awaitable first (`auto t = MoveTo(...); co_await t;`). g++ 12 can destroy
// temporaries that own memory (a closure, a std::function, a Ref) twice when they live across
// the suspension of a co_await expression.

// Calls `apply` with the eased progress once a frame for `duration` seconds of game time; the last
// call is always with 1. A duration of 0 or less applies 1 at once.
host::Task Animate(float duration, Ease ease, std::function<void(float)> apply);
// Moves the object's world position; stops quietly when the object is gone.
host::Task MoveTo(host::Ref<host::Object> object, host::Vec3 to, float duration, Ease ease);
// A parabola to `to`: `power` world units high, one jump.
host::Task JumpTo(host::Ref<host::Object> object, host::Vec3 to, float power, float duration);
host::Task ScaleTo(host::Ref<host::Object> object, host::Vec3 to, float duration, Ease ease);

}  // namespace Tessel::motion
