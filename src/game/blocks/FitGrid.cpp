// The fit test over plain tiles: the joint placement of the tray, then each block alone.
#include "game/blocks/FitGrid.h"

namespace tess {

// Tests whether blocks fit by placing them greedily on the grid, with IsDirty holding temporary
// claims beside the real occupancy in IsEmpty. The joint test tries a range of starts for the
// first block, and if none works each block is tested by itself. Claims are wiped between
// attempts, so the grid should have none when a test begins.
void FitGrid::clearDirtyFlags() {
    for (auto& c : cells_) c.IsDirty = 0;
}

void FitGrid::makeBoardDirty() {
    for (auto& c : cells_) c.IsDirty = c.IsEmpty ? 0 : 1;
}

bool FitGrid::fitsAt(const BlockCoords& shape, int i, int j) const {
    if (shape.empty()) return false;
    for (const auto& s : shape) {
        int y = s.y + j;
        int x = s.x + i;
        // Must come before the tile access, because at() does no range check of its own.
        if (y > n_ - 1 || x > n_ - 1 || x < 0 || y < 0) return false;
        const FitCell& c = at(x, y);
        if (!c.IsEmpty || c.IsDirty >= 1) return false;
    }
    return true;
}

void FitGrid::claim(const BlockCoords& shape, int i, int j, int mark) {
    for (const auto& s : shape) at(s.x + i, s.y + j).IsDirty = mark;
}

bool FitGrid::checkSingleFit(int startX, int startY, int index, int maxIndex,
                             const std::vector<BlockCoords>& objectCoords) {
    // Iterative form of the recursion: each later block starts again from (0, 0), and the first
    // position found is final.
    for (int k = index; k < maxIndex; ++k) {
        const BlockCoords& shape = objectCoords[static_cast<std::size_t>(k)];
        // startY limits every column, not just the first: a start of (2, 3) tries only i from 2
        // and j from 3.
        int sx = k == index ? startX : 0;
        int sy = k == index ? startY : 0;
        bool placed = false;
        for (int i = sx; i < n_ && !placed; ++i)
            for (int j = sy; j < n_ && !placed; ++j)
                if (fitsAt(shape, i, j)) {
                    // The mark is the block's index plus one, so block 0 also leaves a nonzero
                    // claim that later blocks respect.
                    claim(shape, i, j, k + 1);
                    placed = true;
                }
        if (!placed) {
            clearDirtyFlags();
            return false;
        }
    }
    return true;
}

FitGrid::FitResult FitGrid::checkIfBlocksFit(const std::vector<BlockCoords>& objectCoords) {
    FitResult result;
    if (objectCoords.empty()) return result;
    int c = static_cast<int>(objectCoords.size());
    // Only the first block's start varies; the later ones take their first free place in scan
    // order.
    for (int startX = 0; startX < n_; ++startX)
        for (int startY = 0; startY < n_; ++startY)
            if (checkSingleFit(startX, startY, 0, c, objectCoords)) {
                clearDirtyFlags();
                result.allFit = true;
                return result;
            }
    clearDirtyFlags();
    for (int k = 0; k < c; ++k) {
        result.single.push_back(checkSingleFit(0, 0, k, k + 1, objectCoords));
        // Wiped after each block so that the next one is judged on the real board alone.
        clearDirtyFlags();
    }
    return result;
}

}  // namespace tess
