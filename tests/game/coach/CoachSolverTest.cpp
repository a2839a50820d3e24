// The coach's search on boards whose best move is known by hand, and its bit board against the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>

#include "engine/core/Random.h"
#include "game/board/BoardRule.h"
#include "game/coach/CoachBoard.h"
#include "game/coach/CoachSolver.h"

namespace {

using tess::BoardRule;
using tess::CoachBoard;
using tess::CoachSolver;
using Move = CoachSolver::Move;
using Squares = std::vector<eng::Vec2i>;

// Shapes as the block data lists them: origin the top-left cell, y up.
const Squares kSingle{{0, 0}};
const Squares kPair{{0, 0}, {1, 0}};
const Squares kSquare{{0, 0}, {1, 0}, {0, -1}, {1, -1}};
const Squares kCorner{{0, 0}, {1, 0}, {0, -1}};
const Squares kBar3{{0, 0}, {0, -1}, {0, -2}};

// A board drawn as it looks: the first string is the top row (y = 7), '#' filled, '.' empty.
BoardRule drawn(const std::vector<std::string>& rows) {
    const int n = static_cast<int>(rows.size());
    std::vector<eng::Vec2i> filled;
    for (int r = 0; r < n; ++r)
        for (int x = 0; x < n; ++x)
            if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] == '#') filled.push_back({x, n - 1 - r});
    return BoardRule(n, filled);
}

bool contains(const CoachSolver::Plan& p, Move m) { return std::find(p.moves.begin(), p.moves.end(), m) != p.moves.end(); }

TEST(CoachSolver, FindsTheMoveKnownByHandOnSmallBoards) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<CoachSolver::Block> tray;
        Move first;        // the hint, when only one first move is right
        Move inPlan;       // a move every good plan makes, in whichever order
        std::size_t moves; // how many of the tray the plan places
    } cases[] = {
        // The square fits nowhere until the pair fills row 0 (and columns 6 and 7) and they
        // clear; only that order places both, though the square is in the lower slot.
        {"a clear only one order allows",
         {"#.######", "#####.##", "####.###", "###.####", "##.#####", "#.######", ".#######", "######.."},
         {{0, kSquare}, {1, kPair}},
         {1, 6, 0},
         {1, 6, 0},
         2},
        // The corner fits only in the top-left notch; the single must not take a tile of it.
        {"a notch only one block fills",
         {"..######", ".#######", "#######.", "######.#", "#####.##", "####.###", "###.####", "##.#####"},
         {{0, kSingle}, {1, kCorner}},
         {},
         {1, 0, 7},
         2},
        // One single and one boxed-in tile: the single fills it (and clears its row and column)
        // rather than start a new hole in the open.
        {"the one hole a single fills",
         {"######..", "#.######", "######..", "........", "........", "........", "........", "........"},
         {{0, kSingle}},
         {0, 1, 6},
         {0, 1, 6},
         1},
        // The bar of three stands in the only column with room for it.
        {"the only column with room",
         {"#.######", "######.#", "######.#", "#.#.#...", "####.###", "#######.", ".#######", "##.#####"},
         {{2, kBar3}},
         {2, 6, 6},
         {2, 6, 6},
         1},
    };
    CoachSolver solver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CoachSolver::Plan plan = solver.solve(drawn(c.board), c.tray);
        EXPECT_EQ(plan.moves.size(), c.moves);
        if (c.first.valid()) {
            EXPECT_EQ(plan.first(), c.first);
        }
        EXPECT_TRUE(contains(plan, c.inPlan));
    }
}

TEST(CoachSolver, TheSameBoardAndTrayGiveTheSamePlanAndAnOpeningIsWeighedAgainstIt) {
    const BoardRule board = drawn({"........", "..##....", "..##....", "......#.", "#.......", "##......", "###..#..", "####.##."});
    const std::vector<CoachSolver::Block> tray{{0, kCorner}, {1, kBar3}, {2, kCorner}};
    CoachSolver solver({kSingle, kPair, kSquare, kCorner, kBar3});
    const CoachSolver::Plan a = solver.solve(board, tray);
    const CoachSolver::Plan b = solver.solve(board, tray);
    ASSERT_EQ(a.moves.size(), 3u);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.value, b.value);
    // Twin blocks are tried in slot order, so a plan never opens with the later twin.
    EXPECT_NE(a.first().slot, 2);

    // The best plan opening with the coach's move is the coach's plan; any other opening is
    // worth no more, and one that does not fit is worth nothing.
    EXPECT_EQ(solver.solveFrom(board, tray, a.first()).value, a.value);
    const CoachSolver::Plan other = solver.solveFrom(board, tray, {1, 7, 7});
    ASSERT_FALSE(other.moves.empty());
    EXPECT_EQ(other.first(), (Move{1, 7, 7}));
    EXPECT_LE(other.value, a.value);
    EXPECT_TRUE(solver.solveFrom(board, tray, {1, 0, 0}).moves.empty());  // it would reach below the board
    EXPECT_TRUE(solver.solveFrom(board, tray, {5, 4, 4}).moves.empty());  // no such slot

    // An empty tray, or a tray with nothing that fits, has no plan.
    EXPECT_TRUE(solver.solve(board, {}).moves.empty());
    EXPECT_TRUE(solver.solve(drawn({"#.", ".#"}), {{0, kPair}}).moves.empty());
}

// Every order and every origin, as the search is defined: the best value of a complete plan
// (no block left that still fits), the points weighing one each, as nothing clears.
double everyOrder(const CoachSolver& solver, const CoachBoard& board, const std::vector<CoachBoard::Shape>& shapes,
                  unsigned used, int points) {
    double best = -1e300;
    bool placed = false;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (used >> i & 1u) continue;
        for (std::uint64_t o = board.fits(shapes[i]); o; o &= o - 1) {
            CoachBoard next = board;
            const CoachBoard::Result r = next.place(shapes[i], std::countr_zero(o));
            best = std::max(best, everyOrder(solver, next, shapes, used | 1u << i, points + r.points));
            placed = true;
        }
    }
    if (placed) return best;
    const int left = static_cast<int>(shapes.size()) - std::popcount(used);
    return points + solver.evaluate(board) - solver.weights().stranded * left;
}

// Where nothing can clear, the search takes the blocks in slot order only (every order leaves
// the same board); it must find what the search over every order finds, a block that only an
// earlier placement leaves room for in the other order included.
TEST(CoachSolver, WhereNothingCanClearSlotOrderFindsTheBestOfEveryOrder) {
    CoachSolver solver({kSingle, kPair, kSquare, kCorner, kBar3});
    eng::Random random(11);
    const std::vector<std::vector<CoachSolver::Block>> trays{
        {{0, kCorner}, {1, kPair}}, {{0, kSingle}, {1, kSquare}}, {{0, kBar3}, {1, kPair}}};
    for (int round = 0; round < 12; ++round) {
        // At most two filled tiles in any row or column: six empty ones stay, more than the
        // five squares of a tray, so nothing clears.
        std::vector<eng::Vec2i> filled;
        for (int y = 0; y < 8; ++y)
            for (int x : {3 * y % 8, (3 * y + 5) % 8})
                if (random.range(0, 2) == 0) filled.push_back({x, y});
        const BoardRule rule(8, filled);
        const CoachBoard board(rule);
        for (const auto& tray : trays) {
            SCOPED_TRACE("round " + std::to_string(round) + ", a tray of " + std::to_string(tray.size()));
            std::vector<CoachBoard::Shape> shapes;
            for (const auto& b : tray) shapes.push_back(board.shape(b.squares));
            const CoachSolver::Plan plan = solver.solve(rule, tray);
            EXPECT_NEAR(plan.value, everyOrder(solver, board, shapes, 0, 0), 1e-9);
            // The plan's moves, made in its order, are real and earn what it says.
            CoachBoard played = board;
            int points = 0;
            for (const Move& m : plan.moves) {
                const auto& shape = shapes[static_cast<std::size_t>(m.slot)];
                const int at = CoachBoard::bit(m.x, m.y);
                ASSERT_TRUE(played.fits(shape) >> at & 1u);
                points += played.place(shape, at).points;
            }
            EXPECT_EQ(points, plan.points);
        }
    }
}

TEST(CoachBoard, PlacingAndClearingAgreeWithTheBoardRule) {
    // Random blocks dropped where they fit, on boards with and without missing tiles and of
    // several sizes: the bit board's tiles and points must be the rule's after every drop.
    const std::vector<Squares> shapes{kSingle, kPair, kSquare, kCorner, kBar3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}};
    eng::Random random(7);
    for (int n : {8, 6, 5}) {
        for (bool holed : {false, true}) {
            SCOPED_TRACE("n " + std::to_string(n) + (holed ? " with missing tiles" : ""));
            BoardRule rule(n);
            if (holed) rule.setMissing({1, 2});
            for (int drop = 0; drop < 300; ++drop) {
                CoachBoard bits(rule);
                const Squares& sq = shapes[static_cast<std::size_t>(random.range(0, static_cast<int>(shapes.size())))];
                const CoachBoard::Shape shape = bits.shape(sq);
                const std::uint64_t fits = bits.fits(shape);
                // The fit mask is the rule's fit test, origin by origin.
                for (int x = 0; x < n; ++x)
                    for (int y = 0; y < n; ++y) {
                        bool ruleFits = true;
                        for (auto s : sq) ruleFits = ruleFits && rule.isEmpty({x + s.x, y + s.y});
                        ASSERT_EQ(ruleFits, (fits >> CoachBoard::bit(x, y) & 1u) != 0) << x << "," << y;
                    }
                if (!fits) {
                    rule.clearAll();
                    continue;
                }
                int pick = random.range(0, std::popcount(fits));
                std::uint64_t f = fits;
                while (pick-- > 0) f &= f - 1;
                const int origin = std::countr_zero(f);
                BoardRule::Move move{{}, {origin / 8, origin % 8}};
                for (auto s : sq) move.shape.push_back({s.x, s.y, 0});
                const int points = rule.apply(move).points;
                const CoachBoard::Result r = bits.place(shape, origin);
                ASSERT_EQ(r.points, points);
                ASSERT_EQ(CoachBoard(rule).filled(), bits.filled());
            }
        }
    }
}

}  // namespace
