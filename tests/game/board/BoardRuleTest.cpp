// The board's rule without a scene: previews, drops that score and clear, clearing given tiles.
#include <gtest/gtest.h>

#include "game/board/BoardRule.h"
#include "game/board/WorldTile.h"

namespace {

using tess::BoardRule;
using Line = BoardRule::Line;
using Tiles = std::vector<eng::Vec2i>;

// The tiles of column x (or row y) from `from` up to, not including, `to`, less `skip`.
Tiles column(int x, int from, int to, int skip = -1) {
    Tiles t;
    for (int y = from; y < to; ++y)
        if (y != skip) t.push_back({x, y});
    return t;
}
Tiles row(int y, int from, int to, int skip = -1) {
    Tiles t;
    for (int x = from; x < to; ++x)
        if (x != skip) t.push_back({x, y});
    return t;
}
Tiles join(std::initializer_list<Tiles> parts) {
    Tiles all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(BoardRule, PreviewTalliesTheBoardPlusTheLandingTilesAndNamesTheLinesThatWouldFill) {
    // Column 2 and row 5 full but for their crossing; column 6 two short.
    BoardRule rule(8, join({column(2, 0, 8, 5), row(5, 0, 8, 2), column(6, 1, 7)}));
    EXPECT_EQ(rule.preview({{2, 5}}), (std::vector<Line>{{true, 2}, {false, 5}}));
    EXPECT_EQ(rule.HorizontalTracker()[2], 8);
    EXPECT_EQ(rule.VerticalTracker()[5], 8);
    EXPECT_EQ(rule.HorizontalTracker()[6], 6);
    EXPECT_TRUE(rule.preview({{6, 0}}).empty());  // N - 2 plus one is not full
    EXPECT_EQ(rule.HorizontalTracker()[2], 7);    // recomputed, not added to
    EXPECT_TRUE(rule.isEmpty({2, 5}));            // previewing places nothing

    // Where the layout has no tile nothing lands, and no line through it fills.
    BoardRule holed(8, row(0, 0, 7));
    holed.setMissing({7, 0});
    EXPECT_FALSE(holed.isEmpty({7, 0}));
    EXPECT_FALSE(holed.isEmpty({8, 0}));
    EXPECT_TRUE(holed.preview({{7, 0}}).empty());
    EXPECT_TRUE(holed.fullLines().empty());
}

TEST(BoardRule, ADropScoresItsSquaresPlusNPerCompletedLineAndClearingEmptiesThoseLines) {
    struct Case {
        const char* name;
        Tiles before;
        Tiles landing;
        int squares;
        std::vector<Line> completed;
    } cases[] = {
        {"no line", {}, {{0, 0}, {1, 0}, {2, 0}}, 3, {}},
        {"one column", column(3, 0, 7), {{3, 7}}, 1, {{true, 3}}},
        {"column and row", join({column(2, 0, 8, 5), row(5, 0, 8, 2)}), {{2, 5}}, 1, {{true, 2}, {false, 5}}},
        {"three lines",
         join({column(0, 0, 7), column(1, 0, 7), row(7, 2, 8)}),
         {{0, 7}, {1, 7}},
         2,
         {{true, 0}, {true, 1}, {false, 7}}},
    };
    for (const auto& c : cases) {
        BoardRule rule(8, c.before);
        BoardRule::Placement p = rule.place(c.landing, c.squares);
        EXPECT_EQ(p.filled, c.landing) << c.name;
        EXPECT_EQ(p.completed, c.completed) << c.name;
        EXPECT_EQ(p.points, c.squares + 8 * static_cast<int>(c.completed.size())) << c.name;
        for (auto t : c.landing) EXPECT_FALSE(rule.isEmpty(t)) << c.name;

        EXPECT_EQ(rule.clearFullLines(), c.completed) << c.name;
        for (const Line& line : c.completed)
            for (auto t : rule.tilesOf(line)) EXPECT_TRUE(rule.isEmpty(t)) << c.name;
        EXPECT_TRUE(rule.fullLines().empty()) << c.name;
    }
    // The landing tiles of a drop that completes nothing stay filled.
    BoardRule rule(8, column(4, 0, 6));
    rule.place({{0, 0}}, 1);
    rule.clearFullLines();
    EXPECT_EQ(rule.occupied(), join({Tiles{eng::Vec2i{0, 0}}, column(4, 0, 6)}));
}

TEST(BoardRule, ClearingGivenTilesAnswersTheOccupiedOnesAndClearingAllEmptiesEveryTile) {
    BoardRule rule(8, {{1, 1}, {4, 2}, {7, 7}});
    // Two of the given tiles are occupied, one of them given twice; one lies off the board.
    Tiles given{{0, 0}, {4, 2}, {1, 1}, {4, 2}, {9, 1}, {3, 3}};
    EXPECT_EQ(rule.clearTiles(given), (Tiles{{4, 2}, {1, 1}}));
    EXPECT_EQ(rule.occupied(), (Tiles{{7, 7}}));

    rule.setMissing({5, 5});
    EXPECT_EQ(rule.clearAll(), 64);
    EXPECT_TRUE(rule.occupied().empty());
    EXPECT_FALSE(rule.isEmpty({5, 5}));  // a tile the layout lacks stays closed
    EXPECT_TRUE(rule.clearTiles({{5, 5}}).empty());
}

TEST(BoardRule, IsBuiltFromOccupiedTilesAndTileRecordsSeeItsCells) {
    BoardRule rule(8, {{0, 7}, {3, 3}, {8, 8}, {-1, 0}});
    EXPECT_EQ(rule.occupied(), (Tiles{{0, 7}, {3, 3}}));

    tess::WorldTile tile(rule.cell({5, 6}));
    tile.IsEmpty = false;
    EXPECT_FALSE(rule.isEmpty({5, 6}));
    rule.grid().makeBoardDirty();
    EXPECT_EQ(tile.IsDirty, 1);
    rule.clearTiles({{5, 6}});
    EXPECT_TRUE(tile.IsEmpty);
}

}  // namespace
