// Easing curves with the standard formulas; back curves overshoot by 1.70158.
#pragma once

namespace eng {

enum class Ease { Linear, InOutCirc, InCubic, OutQuint, OutCirc, OutBack, InOutBack };

// Eased progress for t in [0, 1].
float ease(Ease curve, float t);

}  // namespace eng
