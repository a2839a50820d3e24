// The coach in a whole game: the hints taken one by one through the script runner play the
// coach's level of the built-in player, move for move.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AutoPlayer.h"
#include "app/GameDriver.h"
#include "game/coach/Coach.h"
#include "game/coach/CoachHint.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"

namespace {

using tess::AutoPlayer;
using tess::testing::ask;

// A seed whose coached game is short enough for a test (a few hundred moves).
constexpr std::uint64_t kSeed = 9;

TEST(CoachScenario, TakingEveryHintOfASeededGameScoresWhatTheCoachLevelScores) {
    // One game at a time: the engine of the first is gone before the second starts.
    tess::GameResult expected;
    {
        tess::testing::TempDataDir coachDir;
        tess::testing::StartedGame coached(coachDir.str(), kSeed);
        AutoPlayer player(coached.app, AutoPlayer::Level::Coach);
        std::ostringstream out;
        ASSERT_TRUE(player.run(1, out)) << out.str();
        expected = player.results()[0];
    }

    tess::testing::TempDataDir dir;
    tess::AppOptions options = tess::testing::quietOptions(dir.str());
    options.seed = kSeed;
    tess::ScriptRunner r(options);
    ask(r, "frames 30");
    ask(r, "tap PlayButton");
    tess::GameDriver driver(*r.app());
    int moves = 0;
    for (int idle = 0; idle < 600;) {
        const tess::GameController* gc = driver.board();
        if (gc && gc->isGameOver) break;
        const std::string hint = ask(r, "hint");
        // Asking again changes nothing: the same board and tray give the same hint.
        ASSERT_EQ(ask(r, "hint"), hint);
        std::istringstream words(hint);
        std::string word;
        int slot = 0, x = 0, y = 0;
        words >> word;
        ASSERT_EQ(word, "hint");
        if (!(words >> slot >> x >> y)) {
            ASSERT_EQ(hint, "hint none\n");
            ask(r, "frames 1");
            ++idle;
            continue;
        }
        ASSERT_EQ(ask(r, "place " + std::to_string(slot) + " " + std::to_string(x) + " " + std::to_string(y)),
                  "placed\n")
            << "move " << moves;
        ++moves;
        idle = 0;
    }
    const tess::GameController* gc = driver.board();
    ASSERT_TRUE(gc && gc->isGameOver) << driver.stateLine();
    EXPECT_EQ(gc->currentScore, expected.score);
    EXPECT_EQ(moves, expected.moves);
    EXPECT_EQ(ask(r, "hint"), "hint none\n");
    EXPECT_GT(expected.score, 0);
}

// The hint on the game screen: the Hint button shows the coach's move as a pulsing block and a
// ghost on the tiles it would take, until a block is picked up; the score screen of a game with
// hints says how many, and one without says nothing. The H key asks as the button does.
TEST(CoachScenario, TheHintButtonShowsTheMoveUntilABlockIsPickedUpAndTheScoreScreenCountsHints) {
    tess::testing::TempDataDir dir;
    tess::testing::StartedGame g(dir.str(), 7);
    ASSERT_TRUE(g.atHome()) << g.why();
    g.play();
    tess::GameController* gc = g.driver.board();
    ASSERT_TRUE(gc && gc->gameObject().parent());
    eng::GameObject* hintObject = gc->gameObject().parent()->findChild("CoachHint");
    tess::CoachHint* hint = hintObject ? hintObject->getComponent<tess::CoachHint>() : nullptr;
    ASSERT_TRUE(hint);

    ASSERT_TRUE(g.driver.tap("HintButton"));
    g.driver.frames(1);
    ASSERT_TRUE(hint->showing());
    const tess::CoachSolver::Move m = hint->move();
    EXPECT_EQ(m, tess::Coach().hint(*gc));
    // The ghost stands on the tiles the move would take, one square on each.
    tess::GameController::TrayBlockInfo block;
    for (const auto& b : gc->trayBlocks())
        if (b.slot == m.slot) block = b;
    const tess::BoardRule::Outcome landing = gc->boardRule().preview({block.coords, {m.x, m.y}});
    ASSERT_TRUE(landing.fits);
    std::vector<eng::Vec3> ghost;
    for (int i = 0; i < tess::CoachHint::kGhostSquares; ++i)
        if (eng::GameObject* sq = hintObject->findChild("GhostSquare" + std::to_string(i)); sq && sq->activeInHierarchy())
            ghost.push_back(sq->transform().position());
    ASSERT_EQ(ghost.size(), landing.landing.size());
    for (std::size_t i = 0; i < ghost.size(); ++i) {
        const eng::Vec3 tile = gc->tileAt(landing.landing[i].x, landing.landing[i].y)->WorldLocation;
        EXPECT_NEAR(ghost[i].x, tile.x + 0.5f, 1e-4f);
        EXPECT_NEAR(ghost[i].y, tile.y + 0.5f, 1e-4f);
    }
    // The named block pulses: its size changes from frame to frame while the hint shows.
    eng::GameObject* pulsing = nullptr;
    for (const auto& e : gc->blockLocation)
        if (e.slot == m.slot) pulsing = e.block.get();
    ASSERT_TRUE(pulsing);
    const float before = pulsing->transform().localScale.x;
    g.driver.frames(10);
    EXPECT_NE(pulsing->transform().localScale.x, before);
    EXPECT_TRUE(hint->showing());

    // Picking up any block ends the hint; the block hinted at is back to its tray size.
    int other = -1;
    for (const auto& b : gc->trayBlocks())
        if (b.slot != m.slot && b.clickable) other = b.slot;
    ASSERT_GE(other, 0);
    ASSERT_TRUE(g.driver.hold(other, 4, 4));
    g.driver.frames(1);
    EXPECT_FALSE(hint->showing());
    EXPECT_FALSE(hintObject->findChild("GhostSquare0")->activeInHierarchy());
    g.driver.release();
    g.driver.frames(30);
    EXPECT_NEAR(pulsing->transform().localScale.x, gc->dropSectionScale, 1e-4f);
    // H asks as the button does (a second hint on the same board: two taken).
    g.driver.key({eng::Key::H, false});
    EXPECT_TRUE(hint->showing());
    EXPECT_EQ(hint->move(), m);

    // Played to its end (badly, to be short), the game's score screen counts the one hint.
    while (g.move(false)) {}
    ASSERT_TRUE(g.driver.waitFor([&] { return g.driver.controlShown("PlayAgainButton"); }, 60 * 60));
    EXPECT_NE(g.labels().find("HintsTaken: Hints taken: 2"), std::string::npos) << g.labels();

    g.play("PlayAgainButton");
    while (g.move(false)) {}
    ASSERT_TRUE(g.driver.waitFor([&] { return g.driver.controlShown("PlayAgainButton"); }, 60 * 60));
    EXPECT_FALSE(g.labelShown("HintsTaken")) << g.labels();
}

// The review of a seeded game: one line per move in the order played, the move as it was made,
// the coach's choice and a verdict; the moves made as the hint said are the coach's own, and the
// summary counts the best ones.
TEST(CoachScenario, TheReviewListsEveryMoveWithTheCoachsChoiceAndAVerdict) {
    tess::testing::TempDataDir dir;
    tess::AppOptions options = tess::testing::quietOptions(dir.str());
    options.seed = 7;
    tess::ScriptRunner r(options);
    ask(r, "frames 30");
    ask(r, "tap PlayButton");
    ask(r, "frames 60");
    tess::GameDriver driver(*r.app());
    struct Played {
        int slot, x, y;
    };
    std::vector<Played> played;
    // Three moves the coach's way, then the losing filler to the end of the game.
    for (int idle = 0; idle < 600 && driver.board() && !driver.board()->isGameOver;) {
        tess::PlayerMove m;
        if (played.size() < 3) {
            const tess::CoachSolver::Move h = tess::Coach().hint(*driver.board());
            m = {h.slot, h.x, h.y, 0};
        } else {
            m = tess::testing::nextMove(*driver.board(), false);
        }
        if (m.slot < 0) {
            ask(r, "frames 1");
            ++idle;
            continue;
        }
        ASSERT_EQ(ask(r, "place " + std::to_string(m.slot) + " " + std::to_string(m.x) + " " + std::to_string(m.y)),
                  "placed\n");
        played.push_back({m.slot, m.x, m.y});
    }
    ASSERT_TRUE(driver.board() && driver.board()->isGameOver);

    std::istringstream lines(ask(r, "review"));
    std::string line;
    std::size_t n = 0;
    int best = 0;
    while (std::getline(lines, line) && n < played.size()) {
        SCOPED_TRACE(line);
        std::istringstream f(line);
        int number = 0, slot = 0, x = 0, y = 0, points = 0, bestSlot = 0, bestX = 0, bestY = 0;
        std::string verdict;
        ASSERT_TRUE(f >> number >> slot >> x >> y >> points >> bestSlot >> bestX >> bestY >> verdict);
        EXPECT_EQ(number, static_cast<int>(n) + 1);
        EXPECT_EQ(slot, played[n].slot);
        EXPECT_EQ(x, played[n].x);
        EXPECT_EQ(y, played[n].y);
        EXPECT_GT(points, 0);
        const bool known = verdict == "best" || verdict == "good" ||
                           (verdict.starts_with("miss-") && std::stoi(verdict.substr(5)) >= 10);
        EXPECT_TRUE(known) << verdict;
        if (n < 3) {
            EXPECT_EQ(verdict, "best");
            EXPECT_EQ(bestSlot, slot);
            EXPECT_EQ(bestX, x);
            EXPECT_EQ(bestY, y);
        }
        best += verdict == "best";
        ++n;
    }
    EXPECT_EQ(n, played.size());
    EXPECT_EQ(line, std::to_string(best) + " of " + std::to_string(played.size()) + " moves matched the coach");
    EXPECT_LT(best, static_cast<int>(played.size()));  // the filler misses
}

}  // namespace
