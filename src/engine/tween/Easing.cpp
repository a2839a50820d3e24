// Easing formulas.
#include "engine/tween/Easing.h"

#include <cmath>

namespace eng {

// Turns linear progress into eased progress, one formula per curve, with the in-out curves split
// at the halfway point. t is not clamped, so callers keep it in [0, 1]; outside it the circular
// curves can take the root of a negative number.
float ease(Ease curve, float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - (2.0f * t) * (2.0f * t))) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutQuint: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::OutBack: {
            // At t = 0.5, u is -0.5 and the result about 1.088, already past the target.
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? ((2 * t) * (2 * t) * ((c2 + 1) * 2 * t - c2)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    return t;
}

}  // namespace eng
