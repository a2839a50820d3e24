// The statistics through the real game: every finished game counted once (continued, restarted
// and left-home games as a player plays them), and a missing or damaged file rebuilt from the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/services/FilePreferenceStore.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/prefs/Preferences.h"
#include "game/progress/ProgressKeeper.h"
#include "game/progress/Statistics.h"
#include "scenarios/Players.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"

using namespace tess;
using tess::testing::ask;
using tess::testing::StartedGame;
using tess::testing::TempDataDir;
namespace fs = std::filesystem;

namespace {

// One move of the test's player, its effect added to `t` as the statistics should see it.
bool step(StartedGame& r, GameTally& t, bool wellPlayed) {
    GameController* gc = r.driver.board();
    if (!gc || gc->isGameOver) return false;
    const PlayerMove m = tess::testing::nextMove(*gc, wellPlayed);
    if (m.slot < 0) {
        r.driver.frames(1);
        return true;
    }
    const int linesBefore = gc->totalLinesCleared;
    EXPECT_EQ(r.driver.place(m.slot, m.x, m.y), "placed");
    gc = r.driver.board();
    const int lines = gc->totalLinesCleared - linesBefore;
    t.blocks += 1;
    t.lines += lines;
    t.mostLines = std::max<std::int64_t>(t.mostLines, lines);
    t.score = gc->currentScore;
    r.driver.frames(2);
    return true;
}

void playOn(StartedGame& r) {
    r.play();
    r.driver.frames(2);
}

void pauseAnd(StartedGame& r, std::initializer_list<const char*> controls) {
    ASSERT_TRUE(r.driver.tap("PauseButton"));
    for (const char* c : controls) ASSERT_TRUE(r.driver.tap(c)) << c;
    r.driver.frames(120);
}

std::map<std::string, std::string> statsOf(StartedGame& r) {
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : r.driver.manager()->progress->statistics().named(ProgressKeeper::today()))
        out[name] = value;
    return out;
}

int warnings(StartedGame& r) {
    int n = 0;
    for (auto& l : r.app.engine().log().lines()) n += l.level == eng::Log::Level::Warning;
    return n;
}

}  // namespace

TEST(StatisticsScenario, EachFinishedGameIsCountedOnceWhetherContinuedRestartedOrLeftHome) {
    TempDataDir dir;
    Statistics expected;
    GameTally c;
    {
        StartedGame r(dir.str(), 11);
        // A game played to its end.
        GameTally a;
        playOn(r);
        for (int i = 0; step(r, a, i < 25); ++i) {
        }
        expected.count(a);
        ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("PlayAgainButton"); }, 3600));
        // A game left home twice and continued, then ended by a confirmed Restart.
        GameTally b;
        r.play("PlayAgainButton");
        for (int i = 0; i < 6; ++i) step(r, b, true);
        pauseAnd(r, {"HomeButton"});
        playOn(r);  // Continue
        for (int i = 0; i < 4; ++i) step(r, b, true);
        pauseAnd(r, {"HomeButton"});
        playOn(r);
        pauseAnd(r, {"RestartButton", "ConfirmNo", "RestartButton", "ConfirmYes"});
        expected.count(b);
        // Restarted before a block went down: nothing was played, nothing is counted.
        ASSERT_TRUE(r.driver.waitFor([&] { return tess::testing::handDealt(r.driver); }, 600));
        pauseAnd(r, {"RestartButton", "ConfirmYes"});
        // A game the window closes on.
        ASSERT_TRUE(r.driver.waitFor([&] { return tess::testing::handDealt(r.driver); }, 600));
        for (int i = 0; i < 5; ++i) step(r, c, true);
        EXPECT_EQ(statsOf(r)["games_played"], "2") << "a game in play is not counted yet";
    }
    std::map<std::string, std::string> want;
    {
        StartedGame r(dir.str(), 12);
        // Continued in the next run and played to its end: counted once, with its moves before the stop.
        playOn(r);
        while (step(r, c, false)) {}
        expected.count(c);
        ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("PlayAgainButton"); }, 3600));

        std::map<std::string, std::string> seen = statsOf(r);
        for (const auto& [name, value] : expected.named(ProgressKeeper::today())) want[name] = value;
        // Time is counted by the frames in play: there is some, and it is not compared.
        EXPECT_GT(std::stod(seen["seconds_played"]), 0);
        seen.erase("seconds_played");
        want.erase("seconds_played");
        EXPECT_EQ(seen, want);
        EXPECT_EQ(want["games_played"], "3");
        // The record counts only the games that reached their end; the statistics the restarted one too.
        EXPECT_EQ(r.driver.manager()->getJsonPrefs().timesPlayed, 2.0f);
    }
    // The script runner reads the same numbers, one a line.
    tess::ScriptRunner runner(tess::testing::quietOptions(dir.str()));
    ask(runner, "frames 10");
    const std::string lines = ask(runner, "stats");
    EXPECT_NE(lines.find("games_played 3\nbest " + want["best"] + "\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("blocks_placed " + want["blocks_placed"] + "\n"), std::string::npos) << lines;
}

TEST(StatisticsScenario, AMissingOrDamagedFileIsRebuiltFromTheRecordWithOneWarning) {
    enum class Harm { Removed, BadText };
    for (Harm harm : {Harm::Removed, Harm::BadText}) {
        SCOPED_TRACE(harm == Harm::Removed ? "removed" : "bad text");
        TempDataDir dir;
        const fs::path file = dir.path() / "progress.dat";
        std::string best;
        {
            StartedGame r(dir.str(), 4);
            GameTally t;
            playOn(r);
            while (step(r, t, false)) {}
            ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("PlayAgainButton"); }, 3600));
            best = std::to_string(t.score);
            r.app.flushSaves();
        }
        ASSERT_TRUE(fs::exists(file));
        if (harm == Harm::Removed) {
            fs::remove(file);
        } else {
            eng::FilePreferenceStore st(file.string());
            ASSERT_TRUE(st.open(Preferences::uuu, Preferences::ppp));
            st.setString(ProgressKeeper::kKey, "{\"version\": 1, \"gamesPlayed\": \"many\"}");
            ASSERT_TRUE(st.commit());
        }
        {
            StartedGame r(dir.str(), 4);
            EXPECT_EQ(warnings(r), 1);
            auto stats = statsOf(r);
            EXPECT_EQ(stats["games_played"], "1");
            EXPECT_EQ(stats["best"], best);
            EXPECT_EQ(stats["total"], best);
            EXPECT_EQ(stats["blocks_placed"], "0") << "what the record does not know starts again";
        }
        // Rebuilt once: the next start reads it without a word.
        StartedGame again(dir.str(), 4);
        EXPECT_EQ(warnings(again), 0);
        EXPECT_EQ(statsOf(again)["games_played"], "1");
    }
}
