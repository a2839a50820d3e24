// The board as the fit test and the dealer see it: N x N tiles of {IsEmpty, IsDirty}.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace tess {

struct FitCell {
    bool IsEmpty = true;
    std::int32_t IsDirty = 0;
};

// A block's square offsets (dx, dy, unused z) as getBlockCoords lists them.
using BlockCoords = std::vector<eng::Vec3i>;

class FitGrid {
public:
    explicit FitGrid(int n) : n_(n), cells_(static_cast<std::size_t>(n * n)) {}
    int size() const { return n_; }
    FitCell& at(int x, int y) { return cells_[static_cast<std::size_t>(x * n_ + y)]; }
    const FitCell& at(int x, int y) const { return cells_[static_cast<std::size_t>(x * n_ + y)]; }

    void clearDirtyFlags();
    // Occupied tiles claimed (1), empty ones free (0): the dealer's starting point.
    void makeBoardDirty();

    // Whether the shape fits with its origin on (i, j): every square on an empty, unclaimed tile.
    bool fitsAt(const BlockCoords& shape, int i, int j) const;
    void claim(const BlockCoords& shape, int i, int j, int mark);

    // Places blocks index..maxIndex-1 one after the other, each at its first free position;
    // the first from (startX, startY) on. On failure every claim is wiped.
    bool checkSingleFit(int startX, int startY, int index, int maxIndex, const std::vector<BlockCoords>& objectCoords);

    struct FitResult {
        bool allFit = false;       // the blocks fit on the board together
        std::vector<bool> single;  // when they do not: whether each fits alone
    };
    // The joint test, then (only when it fails) the single test of each block. Leaves no claim.
    FitResult checkIfBlocksFit(const std::vector<BlockCoords>& objectCoords);

private:
    int n_;
    std::vector<FitCell> cells_;
};

}  // namespace tess
