#pragma once
// Easing curves for tweens. Every curve maps 0 to 0 and 1 to 1; the back curves leave [0, 1]
// on the way (they overshoot), the others stay inside it.
#include <cstdint>

namespace host {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,
    OutBack,
    InOutBack,
    InSine,
    OutSine,
    InOutSine,
    SmoothStep,
};

// How far a back curve swings past its ends; this value gives a swing of about 10%.
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// Eased progress at t (t is clamped to [0, 1]). `overshoot` only matters to the back curves.
float EaseValue(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

}  // namespace host
