// Counting games, the daily streaks, and the statistics' JSON text with its checks.
#include "game/progress/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/LocalDate.h"
#include "game/prefs/JsonPrefs.h"

namespace tess {

namespace {

using nlohmann::json;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 4;

std::int64_t add(std::int64_t a, std::int64_t b) { return std::min(kMax, a + std::max<std::int64_t>(b, 0)); }

std::optional<std::int64_t> dayNumberOf(const std::string& day) {
    auto d = eng::LocalDate::parse(day);
    if (!d) return std::nullopt;
    return d->dayNumber();
}

bool readCount(const json& j, const char* name, std::int64_t& out, std::string& why) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > kMax) {
        why = std::string("\"") + name + "\" is missing or not a whole number of 0 or more";
        return false;
    }
    out = it->get<std::int64_t>();
    return true;
}

std::string clockText(double seconds) {
    const auto s = static_cast<std::int64_t>(std::max(0.0, seconds));
    return std::to_string(s);
}

bool isScore(const json& v) { return v.is_number_integer() && v.get<std::int64_t>() >= 0; }

// The last games' scores and the daily bests.
bool readScores(const json& j, Statistics& s, std::string& why) {
    auto recent = j.find("recentScores");
    if (recent == j.end() || !recent->is_array() || recent->size() > Statistics::kRecentGames) {
        why = "\"recentScores\" is missing or holds more than the last games";
        return false;
    }
    for (const json& v : *recent) {
        if (!isScore(v)) {
            why = "\"recentScores\" holds a bad score";
            return false;
        }
        s.recentScores.push_back(v.get<std::int64_t>());
    }
    auto days = j.find("dailyBest");
    if (days == j.end() || !days->is_object()) {
        why = "\"dailyBest\" is missing";
        return false;
    }
    for (auto it = days->begin(); it != days->end(); ++it) {
        if (!dayNumberOf(it.key()) || !isScore(*it)) {
            why = "\"dailyBest\" holds a day that is no date or a bad score";
            return false;
        }
        s.dailyBest[it.key()] = it->get<std::int64_t>();
    }
    return true;
}

}  // namespace

void Statistics::count(const GameTally& g) {
    gamesPlayed = add(gamesPlayed, 1);
    totalScore = add(totalScore, g.score);
    bestScore = std::max(bestScore, g.score);
    linesCleared = add(linesCleared, g.lines);
    mostLinesInMove = std::max(mostLinesInMove, g.mostLines);
    blocksPlaced = add(blocksPlaced, g.blocks);
    if (std::isfinite(g.seconds) && g.seconds > 0) secondsPlayed = std::min<double>(1e12, secondsPlayed + g.seconds);
    recentScores.push_back(std::max<std::int64_t>(g.score, 0));
    if (recentScores.size() > kRecentGames)
        recentScores.erase(recentScores.begin(), recentScores.end() - static_cast<std::ptrdiff_t>(kRecentGames));
    if (!g.day.empty() && dayNumberOf(g.day)) {
        auto [it, fresh] = dailyBest.try_emplace(g.day, g.score);
        if (!fresh) it->second = std::max(it->second, g.score);
    }
}

std::int64_t Statistics::bestDaily() const {
    std::int64_t best = 0;
    for (const auto& [day, score] : dailyBest) best = std::max(best, score);
    return best;
}

int Statistics::currentStreak(const std::string& today) const {
    const auto now = dayNumberOf(today);
    if (!now) return 0;
    std::int64_t day = *now;
    if (!dailyBest.contains(today)) day -= 1;  // today's may still come
    int run = 0;
    while (dailyBest.contains(eng::LocalDate::ofDayNumber(day).text())) {
        ++run;
        --day;
    }
    return run;
}

int Statistics::longestStreak() const {
    int longest = 0, run = 0;
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    // The map is in date order: its text sorts as the days do.
    for (const auto& [text, score] : dailyBest) {
        const std::int64_t day = *dayNumberOf(text);
        run = day == last + 1 ? run + 1 : 1;
        last = day;
        longest = std::max(longest, run);
    }
    return longest;
}

std::vector<std::pair<std::string, std::string>> Statistics::named(const std::string& today) const {
    return {
        {"games_played", std::to_string(gamesPlayed)},
        {"best", std::to_string(bestScore)},
        {"average", std::to_string(average())},
        {"total", std::to_string(totalScore)},
        {"lines_cleared", std::to_string(linesCleared)},
        {"most_lines_in_move", std::to_string(mostLinesInMove)},
        {"blocks_placed", std::to_string(blocksPlaced)},
        {"seconds_played", clockText(secondsPlayed)},
        {"best_daily", std::to_string(bestDaily())},
        {"daily_streak", std::to_string(currentStreak(today))},
        {"longest_daily_streak", std::to_string(longestStreak())},
    };
}

std::string Statistics::toJson() const {
    json days = json::object();
    for (const auto& [day, score] : dailyBest) days[day] = score;
    json j = {{"version", kFormatVersion},      {"gamesPlayed", gamesPlayed},   {"totalScore", totalScore},
              {"bestScore", bestScore},         {"linesCleared", linesCleared}, {"mostLinesInMove", mostLinesInMove},
              {"blocksPlaced", blocksPlaced},   {"secondsPlayed", secondsPlayed},
              {"recentScores", recentScores},   {"dailyBest", days}};
    return j.dump();
}

std::optional<Statistics> Statistics::fromJson(const std::string& text, std::string* why) {
    std::string reason;
    auto fail = [&](std::string r) -> std::optional<Statistics> {
        if (why) *why = std::move(r);
        return std::nullopt;
    };
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("the statistics are not a JSON object");
    if (!j.contains("version") || j["version"] != kFormatVersion) return fail("the statistics are of another version");
    Statistics s;
    for (auto [name, field] : {std::pair{"gamesPlayed", &s.gamesPlayed}, std::pair{"totalScore", &s.totalScore},
                               std::pair{"bestScore", &s.bestScore}, std::pair{"linesCleared", &s.linesCleared},
                               std::pair{"mostLinesInMove", &s.mostLinesInMove},
                               std::pair{"blocksPlaced", &s.blocksPlaced}})
        if (!readCount(j, name, *field, reason)) return fail(reason);
    auto secs = j.find("secondsPlayed");
    if (secs == j.end() || !secs->is_number() || !std::isfinite(secs->get<double>()) || secs->get<double>() < 0)
        return fail("\"secondsPlayed\" is missing or not a number of 0 or more");
    s.secondsPlayed = secs->get<double>();
    if (!readScores(j, s, reason)) return fail(reason);
    if (s.bestScore > s.totalScore || s.recentScores.size() > static_cast<std::size_t>(s.gamesPlayed))
        return fail("the statistics do not add up");
    return s;
}

Statistics Statistics::rebuiltFrom(const JsonPrefs& record) {
    Statistics s;
    const double played = std::isfinite(record.timesPlayed) ? std::max(0.0, double(record.timesPlayed)) : 0.0;
    s.gamesPlayed = static_cast<std::int64_t>(std::min(played, 1e15));
    s.totalScore = std::max(0, record.totalScore);
    s.bestScore = std::min<std::int64_t>(std::max(0, record.highScore), s.totalScore);
    return s;
}

}  // namespace tess
