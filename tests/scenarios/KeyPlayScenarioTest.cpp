// Whole games without a pointer: the moves of a seeded game played by drag, played again by the
// keys alone and by a game pad alone, land on the same boards and end with the same score.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/access/KeyPlay.h"
#include "scenarios/Players.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"

namespace {

using eng::Key;
using eng::PadButton;
using tess::GameController;
using tess::PlayerMove;
using tess::testing::StartedGame;
using tess::testing::TempDataDir;

constexpr std::uint64_t kSeed = 42;
// The built-in player's moves first (lines clear and score), then the filler that loses fast.
constexpr int kWellPlayed = 20;

struct Played {
    std::vector<PlayerMove> moves;
    std::vector<std::vector<std::string>> boards;  // after each move
    int score = 0;
};

// The whole game by drag, as the finger plays it.
Played byDrag() {
    TempDataDir dir;
    StartedGame g(dir.str(), kSeed);
    g.play();
    Played p;
    for (int waited = 0; waited < 600;) {
        GameController* gc = g.driver.board();
        if (!gc || gc->isGameOver) break;
        const PlayerMove m = tess::testing::nextMove(*gc, static_cast<int>(p.moves.size()) < kWellPlayed);
        if (m.slot < 0) {
            g.driver.frames(1);
            ++waited;
            continue;
        }
        EXPECT_EQ(g.driver.place(m.slot, m.x, m.y), "placed");
        g.driver.frames(2);
        p.moves.push_back(m);
        p.boards.push_back(g.driver.boardLines());
    }
    const GameController* gc = g.driver.board();
    EXPECT_TRUE(gc && gc->isGameOver) << g.driver.stateLine();
    p.score = gc ? gc->currentScore : -1;
    return p;
}

// Lifts the block of `slot` by one route or another (the route's first press of the move).
using Lift = std::function<void(tess::GameDriver&, int slot)>;

// The same moves again, each lifted by `lift`, walked to its tile by `step` (dx, dy in tiles)
// and dropped by `drop`; the boards after each move and the score must match the drag's.
void replay(const Played& drag, const Lift& lift, const std::function<void(tess::GameDriver&, int, int)>& step,
            const std::function<void(tess::GameDriver&)>& drop) {
    TempDataDir dir;
    StartedGame g(dir.str(), kSeed);
    g.play();
    const tess::KeyPlay* keys = tess::KeyPlay::SharedInstance.get();
    ASSERT_NE(keys, nullptr);
    for (std::size_t i = 0; i < drag.moves.size(); ++i) {
        const PlayerMove& m = drag.moves[i];
        ASSERT_TRUE(g.driver.waitFor([&] { return tess::testing::handDealt(g.driver); }, 600));
        GameController* gc = g.driver.board();
        ASSERT_NE(gc, nullptr);
        lift(g.driver, m.slot);
        ASSERT_EQ(keys->cursor().slot(*gc), m.slot) << "move " << i;
        const eng::Vec2i at = keys->cursor().tile();
        step(g.driver, m.x - at.x, m.y - at.y);
        ASSERT_EQ(keys->cursor().tile(), (eng::Vec2i{m.x, m.y})) << "move " << i;
        drop(g.driver);
        g.driver.frames(2);
        ASSERT_EQ(g.driver.boardLines(), drag.boards[i]) << "move " << i;
    }
    const GameController* gc = g.driver.board();
    ASSERT_TRUE(gc && gc->isGameOver) << g.driver.stateLine();
    EXPECT_EQ(gc->currentScore, drag.score);
    // The game ends on the score screen, as a dragged game does.
    EXPECT_TRUE(g.driver.waitFor([&] { return g.driver.controlShown("PlayAgainButton"); }, 1200))
        << g.driver.stateLine();
}

void walk(tess::GameDriver& d, int dx, int dy, auto left, auto right, auto down, auto up) {
    for (; dx < 0; ++dx) left(d);
    for (; dx > 0; --dx) right(d);
    for (; dy < 0; ++dy) down(d);
    for (; dy > 0; --dy) up(d);
}

TEST(KeyPlayScenario, AGameByKeysAloneAndOneByPadAloneScoreWhatTheSameMovesByDragScore) {
    const Played drag = byDrag();
    ASSERT_GT(drag.moves.size(), static_cast<std::size_t>(kWellPlayed));
    ASSERT_GT(drag.score, 0);

    auto key = [](Key k) { return [k](tess::GameDriver& d) { d.key({k, false}); }; };
    replay(
        drag,
        [](tess::GameDriver& d, int slot) {
            // The keys count the tray from the left, where slot 1 stands, then 0, then 2.
            d.key({slot == 1 ? Key::One : slot == 0 ? Key::Two : Key::Three, false});
        },
        [&](tess::GameDriver& d, int dx, int dy) {
            walk(d, dx, dy, key(Key::Left), key(Key::Right), key(Key::Down), key(Key::Up));
        },
        [](tess::GameDriver& d) { d.key({Key::Return, false}); });

    auto pad = [](PadButton b) { return [b](tess::GameDriver& d) { d.pad(b); }; };
    replay(
        drag,
        [](tess::GameDriver& d, int slot) {
            // The shoulder goes round the tray's playable blocks until it holds the one wanted.
            const tess::KeyPlay& keys = *tess::KeyPlay::SharedInstance.get();
            for (int i = 0; i < 4 && keys.cursor().slot(*d.board()) != slot; ++i) d.pad(PadButton::RightShoulder);
        },
        [&](tess::GameDriver& d, int dx, int dy) {
            walk(d, dx, dy, pad(PadButton::DpLeft), pad(PadButton::DpRight), pad(PadButton::DpDown),
                 pad(PadButton::DpUp));
        },
        [](tess::GameDriver& d) { d.pad(PadButton::A); });
}

}  // namespace
