// The coach in a whole game: the hints taken one by one through the script runner play the
// coach's level of the built-in player, move for move.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AutoPlayer.h"
#include "app/GameDriver.h"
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

}  // namespace
