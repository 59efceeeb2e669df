#pragma once
// Small frame-driven motions for the board's visuals (falls, flights, jumps, fades), written as
// tasks so they end with the behaviour that owns them.
#include <functional>

#include "host/Math.h"
#include "host/Object.h"
#include "host/Task.h"

namespace Tessel::motion {

using Ease = std::function<float(float)>;

float Linear(float t);
float InQuad(float t);
float SmoothStep(float t);
// Back ease-in: pulls back first, by `overshoot`.
Ease InBack(float overshoot);

// Calls `apply` with the eased progress once a frame for `duration` seconds of game time; the last
// call is always with 1. A duration of 0 or less applies 1 at once.
host::Task Animate(float duration, Ease ease, std::function<void(float)> apply);
// Moves the object's world position; stops quietly when the object is gone.
host::Task MoveTo(host::Ref<host::Object> object, host::Vec3 to, float duration, Ease ease);
// A parabola to `to`: `power` world units high, one jump.
host::Task JumpTo(host::Ref<host::Object> object, host::Vec3 to, float power, float duration);
host::Task ScaleTo(host::Ref<host::Object> object, host::Vec3 to, float duration, Ease ease);

}  // namespace Tessel::motion
