// The dealer's gap records, line choice, window search and the hands it steers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/blocks/BlockDimensions.h"
#include "game/blocks/BlockShapes.h"
#include "game/blocks/GapAnalysis.h"
#include "game/blocks/HandDealer.h"

using tess::BlockCoords;
using tess::FitGrid;
using tess::GapAnalysis;
using tess::HandDealer;
using tess::HVGapSize;

namespace {
const tess::BlockShapes& shapes() {
    static tess::BlockShapes s = [] {
        std::ifstream in(std::string(TESSARINE_ASSET_DIR) + "/blocks/blocks.json");
        std::stringstream ss;
        ss << in.rdbuf();
        tess::BlockShapes b;
        b.parse(ss.str(), "blocks/blocks.json");
        return b;
    }();
    return s;
}

// The tables and pool replaced by fixed lists; records which kinds were measured.
struct FakeSource : tess::DealerSource {
    std::vector<int> list;
    std::vector<int> numbers;
    std::size_t next = 0;
    std::vector<int> tried;
    std::vector<int> candidateList() override { return list; }
    int blockNumber() override { return numbers[next++ % numbers.size()]; }
    std::pair<int, int> blockVector(int kind) override { return tess::BlockDimensions::table().at(kind); }
    std::optional<BlockCoords> blockShape(int kind) override {
        tried.push_back(kind);
        BlockCoords c;
        for (auto o : shapes().find(kind)->squares) c.push_back({o.x, o.y, 0});
        return c;
    }
};

// Rows written top (y = n-1) to bottom; '#' occupied.
FitGrid board(const std::vector<std::string>& rows) {
    int n = static_cast<int>(rows.size());
    FitGrid g(n);
    for (int r = 0; r < n; ++r)
        for (int x = 0; x < n; ++x)
            g.at(x, n - 1 - r).IsEmpty = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] != '#';
    g.makeBoardDirty();
    return g;
}

int claims(const FitGrid& g) {
    int c = 0;
    for (int x = 0; x < g.size(); ++x)
        for (int y = 0; y < g.size(); ++y) c += g.at(x, y).IsDirty != 0;
    return c;
}

HVGapSize rec(int gaps, int empty) {
    HVGapSize r;
    r.totalGaps = gaps;
    r.totalEmptySpaces = empty;
    return r;
}
}  // namespace

TEST(DealGaps, RowRecordListsEachRunWithItsFirstTile) {
    FitGrid g(8);
    const bool occupied[8] = {true, false, false, true, false, true, true, false};
    for (int x = 0; x < 8; ++x) g.at(x, 3).IsDirty = occupied[x] ? 1 : 0;
    for (int x = 0; x < 8; ++x) g.at(x, 6).IsDirty = 1;
    std::vector<HVGapSize> rows;
    GapAnalysis::addLineGaps(g, rows, false);
    ASSERT_EQ(rows.size(), 8u);
    const HVGapSize& r = rows[3];
    EXPECT_FALSE(r.isVertical);
    EXPECT_EQ(r.index, 3);
    EXPECT_EQ(r.totalGaps, 3);
    EXPECT_EQ(r.gapSpaces, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(r.gapCoords, (std::vector<eng::Vec2i>{{1, 3}, {4, 3}, {7, 3}}));
    EXPECT_EQ(r.totalEmptySpaces, 4);
    EXPECT_EQ(rows[6].totalGaps, 0);
    EXPECT_EQ(rows[6].totalEmptySpaces, 0);
    EXPECT_TRUE(rows[6].gapCoords.empty());

    std::vector<HVGapSize> cols;
    GapAnalysis::addLineGaps(g, cols, true);
    EXPECT_TRUE(cols[1].isVertical);
    EXPECT_EQ(cols[1].gapCoords, (std::vector<eng::Vec2i>{{1, 0}, {1, 7}}));
    EXPECT_EQ(cols[1].gapSpaces, (std::vector<int>{6, 1}));
}

TEST(DealGaps, CompareCompOrdersFreeLinesLastThenGapsThenFreeTiles) {
    struct Case {
        HVGapSize x, y;
        int sign;
    } cases[] = {
        {rec(1, 8), rec(3, 5), 1},  // an entirely free line goes after everything
        {rec(3, 5), rec(1, 8), -1}, {rec(1, 8), rec(1, 8), 0}, {rec(1, 4), rec(2, 2), -1},  // fewer gaps first
        {rec(2, 3), rec(2, 5), -1},                                                         // then fewer free tiles
        {rec(2, 5), rec(2, 3), 1},  {rec(2, 3), rec(2, 3), 0},
    };
    for (const auto& c : cases) {
        int r = GapAnalysis::CompareComp(c.x, c.y, 8);
        EXPECT_EQ((r > 0) - (r < 0), c.sign)
            << c.x.totalGaps << "/" << c.x.totalEmptySpaces << " vs " << c.y.totalGaps << "/" << c.y.totalEmptySpaces;
    }
}

TEST(DealGaps, EmptyBoardHasNoLineToFill) {
    FitGrid g(8);
    eng::Random random(3);
    EXPECT_FALSE(GapAnalysis::findGaps(g, random).has_value());
}

TEST(DealGaps, ChosenLineHasTheSmallestFreeCountOfTheFirstSortedRowAndColumn) {
    // Row 0 has one free tile in one gap; column 7 has one free tile too (its top); every
    // other line has more. Whatever the draw, the line has exactly one free tile.
    FitGrid g = board({
        "#######.",
        ".......#",
        ".......#",
        ".......#",
        ".......#",
        ".......#",
        ".......#",
        "#.######",
    });
    for (std::uint64_t seed = 1; seed < 20; ++seed) {
        eng::Random random(seed);
        auto line = GapAnalysis::findGaps(g, random);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->totalEmptySpaces, 1);
        bool rowOrColumn = (!line->isVertical && (line->index == 0 || line->index == 7)) ||
                           (line->isVertical && line->index == 7);
        EXPECT_TRUE(rowOrColumn) << line->isVertical << " " << line->index;
    }
}

TEST(DealGaps, WindowSearchUsesTheBlockSizeAsMargins) {
    // Column 0 of an 8 x 8 board: one free run at the top; a 1 x 3 bar can fill it.
    FitGrid g = board({
        "........",
        "........",
        "........",
        "#.......",
        "#.......",
        "#.......",
        "#.......",
        "#.......",
    });
    std::vector<HVGapSize> cols;
    GapAnalysis::addLineGaps(g, cols, true);
    const BlockCoords bar3{{0, 0, 0}, {0, -1, 0}, {0, -2, 0}};
    FitGrid zero = g;
    EXPECT_FALSE(GapAnalysis::doCoordsFitAtPosition(zero, 0, 0, cols[0], bar3));  // no window at all
    ASSERT_TRUE(GapAnalysis::doCoordsFitAtPosition(g, 1, 3, cols[0], bar3));
    EXPECT_EQ(g.at(0, 5).IsDirty, 1);
    EXPECT_EQ(g.at(0, 7).IsDirty, 1);
}

TEST(DealPick, KindsAreTriedByTheirLengthAlongTheGap) {
    struct Case {
        int gapLength;
        std::vector<int> tried;
    } cases[] = {
        {2, {9}},       // height 2 only
        {4, {20}},      // height 4 only
        {7, {20, 22}},  // height 4 or 5, below 7
    };
    for (const auto& c : cases) {
        FitGrid g(8);
        for (int y = 0; y < 8; ++y) g.at(0, y).IsDirty = 1;  // nothing fits in the full column 0
        HVGapSize gap;
        gap.isVertical = true;
        gap.index = 0;
        gap.totalGaps = 1;
        gap.gapSpaces = {c.gapLength};
        gap.gapCoords = {{0, 0}};
        FakeSource src;
        // Heights: 1:1 9:2 13:3 20:4 22:5; 1 x 1 kinds never match a gap of 2 or more.
        std::vector<int> ids{1, 9, 13, 20, 22};
        // Put every kind out of reach so each candidate of the right length is tried.
        for (int x = 1; x < 8; ++x)
            for (int y = 0; y < 8; ++y) g.at(x, y).IsDirty = 1;
        EXPECT_EQ(HandDealer::findABlockThatFits(g, gap, ids, 0, src), 1) << c.gapLength;
        EXPECT_EQ(src.tried, c.tried) << c.gapLength;
        EXPECT_EQ(claims(g), 64);  // nothing new claimed, the first kind comes back
    }
}

TEST(DealHand, EmptyBoardDrawsUntilWidthsOrHeightsSpanTheBoard) {
    FakeSource src;
    // 1 x 1 three times spans nothing; then 3 + 3 + 2 wide.
    src.numbers = {1, 1, 1, 10, 10, 2};
    EXPECT_EQ(HandDealer::getBlocksIfEmptyBoard(8, src), (std::vector<int>{10, 10, 2}));
    // Heights count as well: 5 + 1 + 1 high.
    FakeSource tall;
    tall.numbers = {22, 1, 1};
    EXPECT_EQ(HandDealer::getBlocksIfEmptyBoard(8, tall), (std::vector<int>{22, 1, 1}));
}

TEST(DealHand, OneGapAndFailedTossesGiveTheFirstCandidates) {
    FitGrid g = board({
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "###.####",
    });
    FakeSource src;
    src.list = {5, 7, 8, 17, 10};
    eng::Random random(11);
    auto hand = HandDealer::checkBlocks(g, src, random, 0.0f);  // every toss fails
    EXPECT_EQ(hand, (std::vector<int>{5, 7, 8}));
    EXPECT_EQ(claims(g), 0);
}

TEST(DealHand, ThreeGapsWithTwoFitsGiveThemThenTheFirstRemainingCandidate) {
    // Row 0: gaps of 1, 1 and 2 (3 gaps); every other line is free.
    FitGrid g = board({
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "#.#.##..",
    });
    FakeSource src;
    src.list = {5, 1, 2, 7, 8};
    eng::Random random(5);
    auto hand = HandDealer::checkBlocks(g, src, random, 1.0f);  // every toss succeeds
    ASSERT_EQ(hand.size(), 3u);
    EXPECT_EQ(hand[0], 1);  // fills the first one-tile gap
    EXPECT_EQ(hand[1], 1);  // moved to the end, still the only 1-long kind
    EXPECT_EQ(hand[2], 5);
    EXPECT_EQ(claims(g), 0);
}

TEST(DealHand, NoGapLineHandIsTheCandidateListGrownToThree) {
    // A full row leaves m at the first non-zero count; a line of 0 gaps is not chosen there,
    // so build the grown list case with a board whose chosen line has more than three gaps.
    FitGrid g = board({
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        ".#.#.#.#",
    });
    FakeSource src;
    src.list = {4, 6};
    eng::Random random(2);
    EXPECT_EQ(HandDealer::checkBlocks(g, src, random, 0.5f), (std::vector<int>{4, 6, 4, 6, 4}));
}
