/*
 * Computes each easing curve in closed form from a clamped t, with s shaping only the back curves.
 */
#include "host/Ease.h"

#include <cmath>

#include "host/Math.h"

namespace host {

float EaseValue(Ease ease, float t, float s) {
    t = mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Two mirrored parabolas meeting at 0.5: t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InBack:
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Ease::InOutBack: {
            // Each half is scaled by 1/2, which would halve the swing too; the larger s2 keeps it
            // near 10% for the default s.
            const float s2 = s * 1.525f;
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((s2 + 1) * u - s2) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
        }
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::OutSine:
            return std::sin(t * PI / 2);
        case Ease::InOutSine:
            return (1 - std::cos(PI * t)) / 2;
        case Ease::SmoothStep:
            return t * t * (3 - 2 * t);
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace host
