// The line-gap record of one row or column, as the dealer's gap analysis fills it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace tess {

struct HVGapSize {
    std::int32_t index = 0;
    bool isVertical = true;
    std::int32_t totalGaps = 0;
    std::int32_t totalEmptySpaces = 0;
    std::vector<eng::Vec2i> gapCoords;
    std::vector<std::int32_t> gapSpaces;
};

}  // namespace tess
