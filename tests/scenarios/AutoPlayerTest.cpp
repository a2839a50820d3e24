// The built-in player's choice of move on small hand-made boards.
#include <gtest/gtest.h>

#include "app/AutoPlayer.h"

using tess::chooseMove;
using tess::PlayerBoard;

namespace {

// Rows top to bottom as text, '#' filled: the picture reads like the screen.
PlayerBoard board(const std::vector<std::string>& rows) {
    // The board is square and its size is the number of rows, so each string must have at least
    // that many characters.
    PlayerBoard b;
    b.n = static_cast<int>(rows.size());
    b.filled.assign(static_cast<std::size_t>(b.n * b.n), 0);
    // y counts up from the bottom while the text runs downwards: of four rows, r = 3 becomes y =
    // 0.
    for (int r = 0; r < b.n; ++r)
        for (int x = 0; x < b.n; ++x)
            b.set(x, b.n - 1 - r, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] == '#');
    return b;
}

const std::vector<eng::Vec3i> single{{0, 0, 0}};
const std::vector<eng::Vec3i> bar2{{0, 0, 0}, {1, 0, 0}};
// The second row lies at y = -1, so the first tile is the upper left one and needs a y of at least
// 1.
const std::vector<eng::Vec3i> big{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, -1, 0}, {1, -1, 0}, {2, -1, 0}};

}  // namespace

TEST(AutoPlayer, CompletesALineWhenItCan) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<eng::Vec3i> shape;
        // Where the shape's tile at offset 0,0 must land.
        int x, y;
    };
    const Case cases[] = {
        {"the gap of the bottom row", {"....", "....", "....", "##.#"}, single, 2, 0},
        {"a column and a row at once", {"...#", "...#", "...#", "###."}, single, 3, 0},
        {"two tiles of a row", {"....", "....", "#..#", "...."}, bar2, 1, 1},
    };
    for (const Case& c : cases) {
        tess::PlayerMove m = chooseMove(board(c.rows), {{0, c.shape}});
        EXPECT_EQ(m.slot, 0) << c.what;
        EXPECT_EQ(m.x, c.x) << c.what;
        EXPECT_EQ(m.y, c.y) << c.what;
    }
}

TEST(AutoPlayer, KeepsRoomForTheOtherBlocksAndAnswersNoMoveWhenNothingFits) {
    // A single dropped into the middle would leave no 3x2 space for the big block.
    PlayerBoard open = board({"....", "....", "....", "...."});
    tess::PlayerMove m = chooseMove(open, {{1, single}, {2, big}});
    ASSERT_GE(m.slot, 1);
    PlayerBoard after = open;
    if (m.slot == 1) {
        after.set(m.x, m.y, true);
        bool bigFits = false;
        // The big block covers x to x + 2 and y - 1 to y, which on a board of four leaves x 0 to 1
        // and y 1 to 3.
        for (int x = 0; x + 2 < 4; ++x)
            for (int y = 1; y < 4; ++y) {
                bool ok = true;
                for (auto s : big) ok = ok && !after.at(x + s.x, y + s.y);
                bigFits = bigFits || ok;
            }
        EXPECT_TRUE(bigFits) << "the single went to " << m.x << "," << m.y;
    }

    // The only gap is one tile wide, so two tiles cannot fit; an empty list of blocks gets the
    // same answer, slot -1.
    PlayerBoard full = board({"###", "#.#", "###"});
    EXPECT_EQ(chooseMove(full, {{0, bar2}}).slot, -1);
    EXPECT_EQ(chooseMove(full, {}).slot, -1);
}
