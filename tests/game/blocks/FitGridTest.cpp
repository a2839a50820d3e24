// The fit test over plain tiles: joint placement of the tray, then each block alone.
#include <gtest/gtest.h>

#include "game/blocks/FitGrid.h"

using tess::BlockCoords;
using tess::FitGrid;

namespace {
// The tests place small shapes on hand-made grids and read the tile flags afterwards. IsEmpty
// describes the board, IsDirty holds the number of the block claiming a tile during a trial, and a
// placement needs tiles that are both empty and unclaimed. checkIfBlocksFit tries the tray
// jointly, then each block alone if that fails, and leaves no claims behind. checkSingleFit runs
// one trial from a given start and keeps its claims when it succeeds.
const BlockCoords kSingle{{0, 0, 0}};
const BlockCoords kBar5Flat{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
// Offsets run towards lower y, so a start at height y also needs y - 4 to be on the board.
const BlockCoords kBar5Up{{0, 0, 0}, {0, -1, 0}, {0, -2, 0}, {0, -3, 0}, {0, -4, 0}};

FitGrid fullExcept(int n, std::initializer_list<eng::Vec2i> free) {
    FitGrid g(n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) g.at(x, y).IsEmpty = false;
    for (auto f : free) g.at(f.x, f.y).IsEmpty = true;
    return g;
}

bool noClaims(const FitGrid& g) {
    for (int x = 0; x < g.size(); ++x)
        for (int y = 0; y < g.size(); ++y)
            if (g.at(x, y).IsDirty != 0) return false;
    return true;
}
}  // namespace

TEST(FitTest, EmptyTrayIsNoFitAndMarksNothing) {
    FitGrid g(8);
    auto r = g.checkIfBlocksFit({});
    // An empty tray does not count as a fit, although there is no block that fails.
    EXPECT_FALSE(r.allFit);
    EXPECT_TRUE(r.single.empty());
}

TEST(FitTest, JointFitOnEmptyBoardLeavesNoClaims) {
    FitGrid g(8);
    auto r = g.checkIfBlocksFit({kBar5Flat, kBar5Up, kSingle});
    EXPECT_TRUE(r.allFit);
    // The blocks are judged singly only after a joint failure, so success leaves this list empty.
    EXPECT_TRUE(r.single.empty());
    EXPECT_TRUE(noClaims(g));
}

TEST(FitTest, TwoSinglesOnOneFreeTileFailJointlyButEachFitsAlone) {
    FitGrid g = fullExcept(8, {{3, 4}});
    auto r = g.checkIfBlocksFit({kSingle, kSingle});
    EXPECT_FALSE(r.allFit);
    // Claims must be wiped between the single trials, or the second block would find (3, 4) taken
    // by the first.
    EXPECT_EQ(r.single, (std::vector<bool>{true, true}));
    EXPECT_TRUE(noClaims(g));
}

TEST(FitTest, LongBarWithoutFiveInARowFitsNowhere) {
    // A checkerboard of free runs of four in each direction.
    FitGrid g(8);
    for (int k = 0; k < 8; ++k) {
        // Filling row 4 and column 4 leaves free runs of 4 (0 to 3) and 3 (5 to 7), so a bar of
        // five has no place.
        g.at(4, k).IsEmpty = false;
        g.at(k, 4).IsEmpty = false;
    }
    auto r = g.checkIfBlocksFit({kBar5Flat, kSingle, kBar5Up});
    EXPECT_FALSE(r.allFit);
    EXPECT_EQ(r.single, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(noClaims(g));
}

TEST(FitTest, OccupiedOrClaimedTilesStopAPlacement) {
    struct Case {
        const char* name;
        bool empty;
        int dirty;
        bool fits;
    } cases[] = {
        {"free", true, 0, true},
        {"occupied though unclaimed", false, 0, false},
        {"empty but claimed by a second block", true, 2, false},
    };
    for (const auto& c : cases) {
        FitGrid g(1);
        g.at(0, 0) = {c.empty, c.dirty};
        EXPECT_EQ(g.fitsAt(kSingle, 0, 0), c.fits) << c.name;
    }
}

TEST(FitTest, ShapesThatNeverFitTheBoard) {
    FitGrid g(4);
    // From x = 0 the bar reaches x = 4, but a board of 4 ends at x = 3.
    EXPECT_FALSE(g.checkSingleFit(0, 0, 0, 1, {kBar5Flat}));
    // A shape without tiles is refused; it does not fit trivially.
    EXPECT_FALSE(g.checkSingleFit(0, 0, 0, 1, {BlockCoords{}}));
    EXPECT_TRUE(noClaims(g));
}

TEST(FitTest, SingleFitClaimsWithTheBlockNumberAndStartsLaterBlocksAtTheOrigin) {
    FitGrid g(3);
    ASSERT_TRUE(g.checkSingleFit(2, 1, 0, 2, {kSingle, kSingle}));
    // Claims are the block's index plus one, because 0 means unclaimed.
    EXPECT_EQ(g.at(2, 1).IsDirty, 1);  // first block from (startX, startY)
    EXPECT_EQ(g.at(0, 0).IsDirty, 2);  // the next from (0, 0)
}

TEST(FitTest, FailedTrialWipesEarlierClaims) {
    FitGrid g = fullExcept(3, {{0, 0}});
    // The first block claims the sole free tile and the second finds none, so the first claim has
    // to be undone.
    EXPECT_FALSE(g.checkSingleFit(0, 0, 0, 2, {kSingle, kSingle}));
    EXPECT_TRUE(noClaims(g));
}

TEST(FitTest, MakeBoardDirtyClaimsExactlyTheOccupiedTiles) {
    FitGrid g(8);
    g.at(1, 1).IsEmpty = g.at(2, 7).IsEmpty = g.at(7, 0).IsEmpty = false;
    // A stale claim on an empty tile. Were it kept, the sum below would be 3 + 3 = 6, not 3.
    g.at(5, 5).IsDirty = 3;
    g.makeBoardDirty();
    int claimed = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) claimed += g.at(x, y).IsDirty;
    EXPECT_EQ(claimed, 3);
    EXPECT_EQ(g.at(2, 7).IsDirty, 1);
}
