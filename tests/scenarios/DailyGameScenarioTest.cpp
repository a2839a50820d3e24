// The daily game through the real scenes: its hands come from the device's date alone, it keeps
// its own file beside the normal game's, a game begun one day is finished as that day's, and
// the days played make the streaks.
#include <gtest/gtest.h>

#include <map>

#include "game/flow/GameManagerSingleton.h"
#include "game/progress/ProgressKeeper.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"

using namespace tess;
using tess::testing::StartedGame;
using tess::testing::TempDataDir;

namespace {

AppOptions onDay(const std::string& dir, const std::string& day, std::uint64_t seed = 7) {
    AppOptions o = tess::testing::quietOptions(dir);
    o.seed = seed;
    o.date = day;
    return o;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The daily game from the home screen, until its hand is dealt.
void playDaily(StartedGame& r) {
    r.play("DailyButton");
    r.driver.frames(2);
}

// Plays the game under way to its end, badly so that it ends soon, and waits for the score screen.
void loseIt(StartedGame& r) {
    while (r.move(false)) {}
    ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("PlayAgainButton"); }, 3600));
}

std::string stat(StartedGame& r, const std::string& name) {
    for (const auto& [n, v] : r.driver.manager()->progress->statistics().named(ProgressKeeper::today()))
        if (n == name) return v;
    return "?";
}

// What the player sees after `moves` moves of the daily game on `day`.
std::string dailyAfter(const std::string& day, std::uint64_t seed, int moves) {
    TempDataDir dir;
    StartedGame r(onDay(dir.str(), day, seed));
    playDaily(r);
    std::string seen = r.seen() + "\n";
    for (int i = 0; i < moves && r.move(); ++i) seen += r.seen() + "\n";
    return seen;
}

}  // namespace

TEST(DailyGameScenario, TheSameDayDealsTheSameHandsWhateverTheFolderAndTheRunSeed) {
    const std::string first = dailyAfter("2026-03-14", 1, 12);
    EXPECT_EQ(dailyAfter("2026-03-14", 99, 12), first) << "the same moves on the same day give the same game";
    EXPECT_NE(dailyAfter("2026-03-15", 1, 12), first) << "another day, other hands";
}

TEST(DailyGameScenario, KeptApartFromTheNormalGameAndFinishedAsTheDayItBegan) {
    TempDataDir dir;
    std::string normal, daily;
    {
        StartedGame r(onDay(dir.str(), "2026-05-01"));
        r.play();
        for (int i = 0; i < 3; ++i) r.move();
        normal = r.seen();
        ASSERT_TRUE(r.driver.tap("PauseButton"));
        ASSERT_TRUE(r.driver.tap("HomeButton"));
        ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("DailyButton"); }, 600));
        playDaily(r);
        EXPECT_FALSE(has(r.seen(), "F,")) << "the daily game starts on its own empty board";
        for (int i = 0; i < 4; ++i) r.move();
        daily = r.seen();
    }  // closed at 23:59 on the first of May
    StartedGame r(onDay(dir.str(), "2026-05-02"));
    EXPECT_TRUE(has(r.labels(), "PlayButton: Continue"));
    r.play();  // the normal game, as it was left
    EXPECT_EQ(r.seen(), normal);
    ASSERT_TRUE(r.driver.tap("PauseButton"));
    ASSERT_TRUE(r.driver.tap("HomeButton"));
    ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("DailyButton"); }, 600));
    playDaily(r);  // yesterday's daily game goes on
    EXPECT_EQ(r.seen(), daily);
    loseIt(r);
    const auto& days = r.driver.manager()->progress->statistics().dailyBest;
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days.begin()->first, "2026-05-01");
    EXPECT_EQ(days.begin()->second, r.driver.manager()->lastScore);
    // Home, and the normal game is still there to continue.
    ASSERT_TRUE(r.driver.tap("ScoreHomeButton"));
    ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("PlayButton"); }, 600));
    EXPECT_TRUE(has(r.labels(), "PlayButton: Continue")) << r.labels();
}

TEST(DailyGameScenario, AGameCountedByTheRecordLeavesTheOtherKeptGameToContinue) {
    TempDataDir dir;
    std::string normal;
    {
        StartedGame r(onDay(dir.str(), "2026-06-10"));
        r.play();
        for (int i = 0; i < 3; ++i) r.move();
        normal = r.seen();
        ASSERT_TRUE(r.driver.tap("PauseButton"));
        ASSERT_TRUE(r.driver.tap("HomeButton"));
        ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("DailyButton"); }, 600));
        playDaily(r);
        loseIt(r);  // the record now counts one more game than the normal game saw end
        r.app.flushSaves();
    }
    StartedGame r(onDay(dir.str(), "2026-06-10"));
    EXPECT_TRUE(has(r.labels(), "PlayButton: Continue")) << r.labels();
    r.play();
    // The same board, tray and score; the best is the daily game's now.
    auto upToHigh = [](const std::string& seen) { return seen.substr(0, seen.rfind(" high ")); };
    EXPECT_EQ(upToHigh(r.seen()), upToHigh(normal));
}

TEST(DailyGameScenario, TheStreakCountsDaysInARowAndAGapEndsIt) {
    TempDataDir dir;
    for (const char* day : {"2026-07-01", "2026-07-02", "2026-07-03", "2026-07-05", "2026-07-06"}) {
        StartedGame r(onDay(dir.str(), day));
        playDaily(r);
        loseIt(r);
        r.app.flushSaves();
    }
    StartedGame r(onDay(dir.str(), "2026-07-07"));
    EXPECT_EQ(stat(r, "daily_streak"), "2") << "the sixth and the fifth; today's is still to come";
    EXPECT_EQ(stat(r, "longest_daily_streak"), "3");
    EXPECT_EQ(stat(r, "games_played"), "5");
}
