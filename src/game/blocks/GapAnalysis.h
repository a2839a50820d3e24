// The dealer's reading of the board: free runs per row and column, and the line it will fill.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "game/blocks/FitGrid.h"
#include "game/blocks/HVGapSize.h"

namespace tess {

class GapAnalysis {
public:
    // One record per line; a tile is free when its IsDirty is 0.
    static void addLineGaps(const FitGrid& grid, std::vector<HVGapSize>& lineGaps, bool isVertical);
    // Negative when x sorts first: entirely free lines last, then fewer gaps, then fewer free tiles.
    static int CompareComp(const HVGapSize& x, const HVGapSize& y, int boardSize);
    // The line to fill, or nothing on a board without any occupied or claimed tile.
    static std::optional<HVGapSize> findGaps(const FitGrid& grid, eng::Random& random);
    // Searches a window of sx (columns) or sy (rows) tiles around the line for a place for the
    // shape and claims it; sx and sy are the block's width and height in tiles.
    static bool doCoordsFitAtPosition(FitGrid& grid, int sx, int sy, const HVGapSize& line,
                                      const BlockCoords& objectCoords);
};

}  // namespace tess
