// What the player's games add up to: the Statistics screen's numbers, the last games' scores and
// the days a daily game was played, as one plain record kept in the additions' file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/progress/GameTally.h"

namespace tess {

struct JsonPrefs;

struct Statistics {
    // Raised whenever the members change meaning; a file of another version is rebuilt.
    static constexpr int kFormatVersion = 1;
    // The chart shows this many of the last games.
    static constexpr std::size_t kRecentGames = 50;

    std::int64_t gamesPlayed = 0;
    std::int64_t totalScore = 0;
    std::int64_t bestScore = 0;
    std::int64_t linesCleared = 0;
    std::int64_t mostLinesInMove = 0;
    std::int64_t blocksPlaced = 0;
    double secondsPlayed = 0;
    // The last games' scores, oldest first.
    std::vector<std::int64_t> recentScores;
    // Each day a daily game was finished ("YYYY-MM-DD"), with that day's best score.
    std::map<std::string, std::int64_t> dailyBest;

    bool operator==(const Statistics&) const = default;

    // Counts one finished game (a daily one also under its day).
    void count(const GameTally& game);

    std::int64_t average() const { return gamesPlayed > 0 ? totalScore / gamesPlayed : 0; }
    std::int64_t bestDaily() const;
    // Days in a row with a daily game, up to `today`: a run that ended yesterday still stands
    // (today's game may be still to come), one that ended before is over.
    int currentStreak(const std::string& today) const;
    int longestStreak() const;

    // The numbers by name, in the Statistics screen's order: `NAME VALUE` for the script runner.
    std::vector<std::pair<std::string, std::string>> named(const std::string& today) const;

    std::string toJson() const;
    // Reads and checks a kept record: another version, a member missing or of the wrong type, a
    // negative count, a best above the total, a day that is no date. Nothing, and why, on any.
    static std::optional<Statistics> fromJson(const std::string& text, std::string* why = nullptr);
    // What the saved record knows: games played, total and best; the rest starts at nothing.
    static Statistics rebuiltFrom(const JsonPrefs& record);
};

}  // namespace tess
