// The board's rule without a scene: what a move would do, making it, clearing given tiles.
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

// The move whose squares land on exactly these tiles: the origin on the first, the shape the rest.
BoardRule::Move moveOnto(const Tiles& landing) {
    BoardRule::Move m{{}, landing.front()};
    for (auto t : landing) m.shape.push_back({t.x - m.origin.x, t.y - m.origin.y, 0});
    return m;
}

TEST(BoardRule, PreviewNamesTheLinesAMoveWouldCompleteAndLeavesTheBoardAsItIs) {
    // Column 2 and row 5 full but for their crossing; column 6 two short.
    const Tiles before = join({column(2, 0, 8, 5), row(5, 0, 8, 2), column(6, 1, 7)});
    BoardRule rule(8, before);
    BoardRule::Outcome o = rule.preview(moveOnto({{2, 5}}));
    EXPECT_TRUE(o.fits);
    EXPECT_EQ(o.landing, (Tiles{{2, 5}}));
    EXPECT_EQ(o.completed, (std::vector<Line>{{true, 2}, {false, 5}}));
    EXPECT_EQ(o.points, 1 + 16);
    EXPECT_TRUE(rule.preview(moveOnto({{6, 0}})).completed.empty());  // N - 2 plus one is not full
    EXPECT_EQ(rule.occupied(), BoardRule(8, before).occupied()) << "previewing places nothing";

    // A square off the board or on an occupied tile: the move does not fit, completes nothing
    // and scores nothing, wherever its other squares land.
    for (const Tiles& landing : {Tiles{{2, 4}, {2, 5}}, Tiles{{7, 5}, {8, 5}}, Tiles{{0, 0}, {0, -1}}}) {
        o = rule.preview(moveOnto(landing));
        EXPECT_FALSE(o.fits);
        EXPECT_EQ(o.landing, landing);
        EXPECT_TRUE(o.completed.empty());
        EXPECT_EQ(o.points, 0);
    }

    // Where the layout has no tile nothing lands, and no line through it fills.
    BoardRule holed(8, row(0, 0, 7));
    holed.setMissing({7, 0});
    EXPECT_FALSE(holed.isEmpty({7, 0}));
    EXPECT_FALSE(holed.isEmpty({8, 0}));
    EXPECT_FALSE(holed.preview(moveOnto({{7, 0}})).fits);
    EXPECT_TRUE(holed.preview(moveOnto({{7, 1}})).completed.empty());
    EXPECT_TRUE(holed.fullLines().empty());
}

TEST(BoardRule, AMoveScoresItsSquaresPlusNPerCompletedLineAndEmptiesThoseLines) {
    struct Case {
        const char* name;
        Tiles before;
        Tiles landing;
        std::vector<Line> completed;
    } cases[] = {
        {"no line", {}, {{0, 0}, {1, 0}, {2, 0}}, {}},
        {"one column", column(3, 0, 7), {{3, 7}}, {{true, 3}}},
        {"column and row", join({column(2, 0, 8, 5), row(5, 0, 8, 2)}), {{2, 5}}, {{true, 2}, {false, 5}}},
        {"three lines",
         join({column(0, 0, 7), column(1, 0, 7), row(7, 2, 8)}),
         {{0, 7}, {1, 7}},
         {{true, 0}, {true, 1}, {false, 7}}},
    };
    for (const auto& c : cases) {
        BoardRule rule(8, c.before);
        const BoardRule::Outcome previewed = rule.preview(moveOnto(c.landing));
        const BoardRule::Outcome o = rule.apply(moveOnto(c.landing));
        EXPECT_TRUE(o.fits) << c.name;
        EXPECT_EQ(o.landing, c.landing) << c.name;
        EXPECT_EQ(o.completed, c.completed) << c.name;
        EXPECT_EQ(o.points, static_cast<int>(c.landing.size()) + 8 * static_cast<int>(c.completed.size())) << c.name;
        EXPECT_EQ(previewed.completed, o.completed) << c.name;
        EXPECT_EQ(previewed.points, o.points) << c.name;
        // Both lines through a crossing are emptied; a landing tile on no completed line stays.
        for (const Line& line : c.completed)
            for (auto t : rule.tilesOf(line)) EXPECT_TRUE(rule.isEmpty(t)) << c.name;
        if (c.completed.empty()) {
            for (auto t : c.landing) EXPECT_FALSE(rule.isEmpty(t)) << c.name;
        }
        EXPECT_TRUE(rule.fullLines().empty()) << c.name;
    }
    // The landing tiles of a move that completes nothing stay filled beside the rest.
    BoardRule rule(8, column(4, 0, 6));
    rule.apply(moveOnto({{0, 0}}));
    EXPECT_EQ(rule.occupied(), join({Tiles{eng::Vec2i{0, 0}}, column(4, 0, 6)}));
    // A move that does not fit changes nothing.
    EXPECT_FALSE(rule.apply(moveOnto({{1, 0}, {0, 0}})).fits);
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
    rule.setMissing({6, 6});
    // Filling answers the tiles it filled: on the board and in the layout.
    EXPECT_EQ(rule.fill({{1, 2}, {6, 6}, {9, 0}, {5, 0}}), (Tiles{{1, 2}, {5, 0}}));
    EXPECT_EQ(rule.occupied(), (Tiles{{0, 7}, {1, 2}, {3, 3}, {5, 0}}));

    tess::WorldTile tile(rule.cell({5, 6}));
    tile.IsEmpty = false;
    EXPECT_FALSE(rule.isEmpty({5, 6}));
    rule.grid().makeBoardDirty();
    EXPECT_EQ(tile.IsDirty, 1);
    rule.clearTiles({{5, 6}});
    EXPECT_TRUE(tile.IsEmpty);
}

}  // namespace
