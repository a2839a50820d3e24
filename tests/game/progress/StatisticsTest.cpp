// The statistics record: counting games, the daily streaks over gaps, its text and its checks.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "game/prefs/JsonPrefs.h"
#include "game/progress/Statistics.h"

using tess::GameTally;
using tess::Statistics;

namespace {

GameTally game(std::int64_t score, std::int64_t lines, std::int64_t most, std::int64_t blocks, std::string day = {}) {
    GameTally g;
    g.score = score;
    g.lines = lines;
    g.mostLines = most;
    g.blocks = blocks;
    g.seconds = 30.5;
    g.day = std::move(day);
    return g;
}

std::string value(const Statistics& s, const std::string& name, const std::string& today = "2026-03-10") {
    for (auto& [n, v] : s.named(today))
        if (n == name) return v;
    return "?";
}

}  // namespace

TEST(Statistics, CountsEachGameIntoTotalsBestsAndTheLastFiftyScores) {
    Statistics s;
    s.count(game(120, 4, 2, 20));
    s.count(game(40, 1, 1, 9));
    s.count(game(300, 10, 3, 41));
    EXPECT_EQ(s.gamesPlayed, 3);
    EXPECT_EQ(s.totalScore, 460);
    EXPECT_EQ(s.bestScore, 300);
    EXPECT_EQ(s.average(), 153);
    EXPECT_EQ(s.linesCleared, 15);
    EXPECT_EQ(s.mostLinesInMove, 3);
    EXPECT_EQ(s.blocksPlaced, 70);
    EXPECT_DOUBLE_EQ(s.secondsPlayed, 91.5);
    EXPECT_EQ(s.recentScores, (std::vector<std::int64_t>{120, 40, 300}));
    for (int i = 0; i < 60; ++i) s.count(game(i, 0, 0, 1));
    ASSERT_EQ(s.recentScores.size(), Statistics::kRecentGames);
    EXPECT_EQ(s.recentScores.front(), 10) << "the oldest go first";
    EXPECT_EQ(s.recentScores.back(), 59);
    EXPECT_EQ(s.bestScore, 300);
}

TEST(Statistics, DailyStreaksRunOverConsecutiveDaysAndBreakAtAGap) {
    Statistics s;
    // Across a month's end and a leap day, then a gap of one day, then three days.
    for (const char* day : {"2028-02-27", "2028-02-28", "2028-02-29", "2028-03-01", "2028-03-03", "2028-03-04",
                            "2028-03-05"})
        s.count(game(10, 0, 0, 1, day));
    s.count(game(75, 0, 0, 1, "2028-03-05"));  // the day's best is kept
    s.count(game(5, 0, 0, 1, "2028-03-05"));
    EXPECT_EQ(s.longestStreak(), 4);
    EXPECT_EQ(s.dailyBest.at("2028-03-05"), 75);
    EXPECT_EQ(s.bestDaily(), 75);
    struct Case {
        const char* today;
        int streak;
    };
    for (Case c : {Case{"2028-03-05", 3}, Case{"2028-03-06", 3}, Case{"2028-03-07", 0}, Case{"2028-03-02", 4},
                   Case{"not a day", 0}}) {
        SCOPED_TRACE(c.today);
        EXPECT_EQ(s.currentStreak(c.today), c.streak);
    }
    EXPECT_EQ(value(s, "daily_streak", "2028-03-06"), "3");
    EXPECT_EQ(value(s, "games_played"), "9");
}

TEST(Statistics, TextRoundTripsAndDamagedTextIsRefused) {
    Statistics s;
    s.count(game(120, 4, 2, 20, "2026-01-01"));
    s.count(game(40, 1, 1, 9));
    std::string why;
    auto back = Statistics::fromJson(s.toJson(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, s);

    const nlohmann::json good = nlohmann::json::parse(s.toJson());
    struct Bad {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    };
    const Bad bad[] = {
        {"another version", [](auto& j) { j["version"] = 99; }},
        {"a missing count", [](auto& j) { j.erase("blocksPlaced"); }},
        {"a negative count", [](auto& j) { j["linesCleared"] = -3; }},
        {"a best above the total", [](auto& j) { j["bestScore"] = 100000; }},
        {"a day that is no date", [](auto& j) { j["dailyBest"]["2026-02-30"] = 5; }},
        {"more recent scores than games", [](auto& j) { j["recentScores"] = {1, 2, 3}; }},
        {"a text seconds count", [](auto& j) { j["secondsPlayed"] = "long"; }},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        nlohmann::json j = good;
        b.spoil(j);
        why.clear();
        EXPECT_FALSE(Statistics::fromJson(j.dump(), &why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_FALSE(Statistics::fromJson("{not json"));
}

TEST(Statistics, ARebuildTakesGamesTotalAndBestFromTheRecord) {
    tess::JsonPrefs record;
    record.timesPlayed = 7;
    record.totalScore = 2100;
    record.highScore = 640;
    const Statistics s = Statistics::rebuiltFrom(record);
    EXPECT_EQ(s.gamesPlayed, 7);
    EXPECT_EQ(s.totalScore, 2100);
    EXPECT_EQ(s.bestScore, 640);
    EXPECT_EQ(s.average(), 300);
    EXPECT_EQ(s.blocksPlaced, 0);
    EXPECT_TRUE(s.recentScores.empty());
    EXPECT_TRUE(Statistics::fromJson(s.toJson())) << "a rebuilt record is a valid one";
}
