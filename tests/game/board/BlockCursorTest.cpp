// Where a lifted block first stands and what its shape is called, on boards worked out by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/access/Announcer.h"
#include "game/access/BlockCursor.h"
#include "game/board/BoardRule.h"

namespace {

using tess::BlockCursor;
using tess::BoardRule;
using Tiles = std::vector<eng::Vec2i>;

Tiles allBut(const Tiles& free) {
    Tiles t;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (std::find(free.begin(), free.end(), eng::Vec2i{x, y}) == free.end()) t.push_back({x, y});
    return t;
}

TEST(BlockCursor, TheFirstTileIsTheFittingOneNearestTheCentreFromTheTop) {
    const tess::BlockCoords single{{0, 0, 0}};
    const tess::BlockCoords domino{{0, 0, 0}, {1, 0, 0}};
    const tess::BlockCoords square{{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {1, -1, 0}};
    struct Case {
        const char* what;
        tess::BlockCoords shape;
        Tiles occupied;
        std::optional<eng::Vec2i> first;
    };
    const std::vector<Case> cases{
        // Four tiles lie equally near the centre: the top row's left one is taken.
        {"a square on an empty board", single, {}, eng::Vec2i{3, 4}},
        // Its origin is its left square: the pair straddles the middle.
        {"a domino on an empty board", domino, {}, eng::Vec2i{3, 4}},
        // Its origin is its top-left square: the four stand on the middle four.
        {"a 2x2 on an empty board", square, {}, eng::Vec2i{3, 4}},
        {"the middle taken", square, {{3, 4}, {4, 4}, {3, 3}, {4, 3}}, eng::Vec2i{3, 6}},
        {"one gap left, in a corner", single, allBut({{0, 0}}), eng::Vec2i{0, 0}},
        {"a gap too small", domino, allBut({{0, 0}, {7, 7}}), std::nullopt},
        {"a full board", single, allBut({}), std::nullopt},
    };
    for (const Case& c : cases) {
        const BoardRule rule(8, c.occupied);
        const auto first = BlockCursor::firstFit(rule, c.shape);
        EXPECT_EQ(first.has_value(), c.first.has_value()) << c.what;
        if (first && c.first) {
            EXPECT_EQ(*first, *c.first) << c.what;
        }
        if (first) {
            EXPECT_TRUE(rule.preview({c.shape, *first}).fits) << c.what;
        }
    }
}

TEST(Announcer, ShapesAreCalledByWhatTheyLookLike) {
    // Without a language loaded the names are the text keys: what is checked is which one.
    const std::vector<std::pair<tess::BlockCoords, std::string>> cases{
        {{{0, 0, 0}}, "^say_single"},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, "^say_line"},
        {{{0, 0, 0}, {0, -1, 0}, {0, -2, 0}}, "^say_line"},
        {{{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {1, -1, 0}}, "^say_square"},
        {{{0, 0, 0}, {0, -1, 0}, {1, -1, 0}}, "^say_corner"},
        {{{0, 0, 0}, {0, -1, 0}, {0, -2, 0}, {1, -2, 0}, {2, -2, 0}}, "^say_corner"},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, -1, 0}}, "^say_tee"},
        {{{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {2, -1, 0}}, "^say_zigzag"},
        {{{1, 0, 0}, {0, -1, 0}, {1, -1, 0}, {2, -1, 0}, {1, -2, 0}}, "^say_block"},
    };
    for (const auto& [shape, key] : cases) EXPECT_EQ(tess::Announcer::shapeName(shape), key) << key;
}

}  // namespace
