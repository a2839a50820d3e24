// The dealer's choice of kinds: widths that span the board when it is empty, else gap fillers.
#include "game/blocks/HandDealer.h"

#include <algorithm>

#include "game/blocks/GapAnalysis.h"

namespace tess {

namespace {
// Only the first copy of the kind moves, and the other entries keep their order. With [5, 9, 12]
// and kind 9 the list becomes [5, 12, 9], so the kind stays available but is tried last. A kind
// that is not in the list changes nothing.
void moveToEnd(std::vector<int>& ids, int kind) {
    auto it = std::find(ids.begin(), ids.end(), kind);
    if (it == ids.end()) return;
    ids.erase(it);
    ids.push_back(kind);
}
void removeFirst(std::vector<int>& ids, int kind) {
    auto it = std::find(ids.begin(), ids.end(), kind);
    if (it != ids.end()) ids.erase(it);
}
// The list must hold at least one entry, since front() on an empty vector is undefined.
// checkBlocks guards this with its take lambda.
int takeFront(std::vector<int>& ids) {
    int k = ids.front();
    ids.erase(ids.begin());
    return k;
}
}  // namespace

// Candidates are tried in list order, so the order of blockIds decides between several kinds that
// fit. The answer is 0 only for an empty list. When nothing fits, the first candidate comes back,
// so a kind returned here is no proof that it fits.
int HandDealer::findABlockThatFits(FitGrid& grid, const HVGapSize& gap, const std::vector<int>& blockIds,
                                   int coordIndex, DealerSource& source) {
    if (blockIds.empty()) return 0;
    if (coordIndex < 0 || static_cast<std::size_t>(coordIndex) >= gap.gapSpaces.size()) return blockIds[0];
    const int L = gap.gapSpaces[static_cast<std::size_t>(coordIndex)];
    for (int kind : blockIds) {
        auto [w, h] = source.blockVector(kind);
        int length = gap.isVertical ? h : w;
        // A block must fill the run exactly, or be a long one of at least 4 that is shorter than
        // the run. For L = 6 the lengths 4, 5 and 6 pass; for L = 3 only 3 does.
        if (!(length == L || (length >= 4 && length < L))) continue;
        auto shape = source.blockShape(kind);
        if (!shape) continue;
        // The window margins are the block's own size in tiles, whatever scale its copy has.
        if (GapAnalysis::doCoordsFitAtPosition(grid, w, h, gap, *shape)) return kind;
    }
    return blockIds[0];
}

// All three kinds are redrawn together until their widths or their heights add up to the board
// size, give or take one. On a board of 8, widths 3, 3 and 2 give 8 and end the loop. If the draws
// run out, the last hand is returned although it does not span.
std::vector<int> HandDealer::getBlocksIfEmptyBoard(int boardSize, DealerSource& source) {
    std::vector<int> hand(3, 0);
    for (int attempt = 0; attempt < kMaxEmptyBoardDraws; ++attempt) {
        int W = 0, H = 0;
        for (int& k : hand) {
            k = source.blockNumber();
            auto [w, h] = source.blockVector(k);
            W += w;
            H += h;
        }
        if ((W >= boardSize - 1 && W <= boardSize + 1) || (H >= boardSize - 1 && H <= boardSize + 1)) break;
    }
    return hand;
}

std::vector<int> HandDealer::checkBlocks(FitGrid& grid, DealerSource& source, eng::Random& random,
                                         float randomValueForBlocks) {
    auto coin = [&] { return random.value() < randomValueForBlocks; };
    grid.clearDirtyFlags();
    grid.makeBoardDirty();
    auto gap = GapAnalysis::findGaps(grid, random);
    if (!gap) {
        grid.clearDirtyFlags();
        return getBlocksIfEmptyBoard(grid.size(), source);
    }
    std::vector<int> ids = source.candidateList();
    std::vector<int> hand;
    // A checked table never gives fewer than three candidates; an unchecked one must not crash.
    if (ids.empty()) {
        grid.clearDirtyFlags();
        return hand;
    }
    // Once the candidates run out, both helpers repeat the first kind of the hand. That needs a
    // hand with something in it, which holds because ids is not empty at the first pick.
    auto front = [&] { return ids.empty() ? hand.front() : ids.front(); };
    auto take = [&] { return ids.empty() ? hand.front() : takeFront(ids); };

    const int gaps = gap->totalGaps;
    if (gaps == 3 || gaps == 2) {
        int a = findABlockThatFits(grid, *gap, ids, 0, source);
        hand.push_back(a);
        // The chosen kind goes to the back instead of out, so the next pick prefers a different
        // kind but can still repeat this one when nothing else is left.
        moveToEnd(ids, a);
        if (coin()) {
            int b = findABlockThatFits(grid, *gap, ids, 1, source);
            hand.push_back(b);
            removeFirst(ids, b);
        } else {
            hand.push_back(take());
        }
        if (gaps == 3) {
            hand.push_back(front());
        } else {
            auto gap2 = GapAnalysis::findGaps(grid, random);
            // The coin is tossed before gap2 is looked at, so the random draw is spent even when
            // no second gap was found.
            bool toss = coin();
            if (gap2 && toss && !ids.empty())
                hand.push_back(findABlockThatFits(grid, *gap2, ids, 0, source));
            else
                hand.push_back(front());
        }
    } else if (gaps == 1) {
        if (coin()) {
            int a = findABlockThatFits(grid, *gap, ids, 0, source);
            hand.push_back(a);
            moveToEnd(ids, a);
        } else {
            hand.push_back(take());
        }
        auto gap2 = GapAnalysis::findGaps(grid, random);
        bool toss = coin();
        if (gap2 && toss && !ids.empty()) {
            int c = findABlockThatFits(grid, *gap2, ids, 0, source);
            hand.push_back(c);
            removeFirst(ids, c);
        } else {
            hand.push_back(take());
        }
        hand.push_back(front());
    } else {
        // With any other number of gaps the whole candidate list becomes the hand, so it can hold
        // more than three kinds.
        hand = ids;
        // A short list grows by its own first entries: [p, q] becomes [p, q, p, q, p].
        if (hand.size() <= 2) {
            // Entries pushed by earlier rounds are read again, which keeps hand[k] in range for a
            // single candidate: [p] becomes [p, p, p, p].
            for (std::size_t k = 0; k < 3; ++k) {
                int kind = hand[k];
                hand.push_back(kind);
            }
        }
    }
    grid.clearDirtyFlags();
    return hand;
}

}  // namespace tess
