// The choice of a new hand: an empty-board hand by widths, or one steered at the board's gaps.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/blocks/FitGrid.h"
#include "game/blocks/HVGapSize.h"

namespace tess {

// What the dealer needs from the tables and the pool.
class DealerSource {
public:
    virtual ~DealerSource() = default;
    virtual std::vector<int> candidateList() = 0;
    virtual int blockNumber() = 0;
    virtual std::pair<int, int> blockVector(int kind) = 0;
    // The square offsets of a pooled copy of the kind, or nothing without a copy.
    virtual std::optional<BlockCoords> blockShape(int kind) = 0;
};

class HandDealer {
public:
    // A guard for tables that were never checked; a checked table ends far sooner.
    static constexpr int kMaxEmptyBoardDraws = 10000;

    // The hand for the board in `grid` (its IsEmpty read, its IsDirty scratch); leaves no claim.
    static std::vector<int> checkBlocks(FitGrid& grid, DealerSource& source, eng::Random& random,
                                        float randomValueForBlocks);
    static std::vector<int> getBlocksIfEmptyBoard(int boardSize, DealerSource& source);
    static int findABlockThatFits(FitGrid& grid, const HVGapSize& gap, const std::vector<int>& blockIds, int coordIndex,
                                  DealerSource& source);
};

}  // namespace tess
