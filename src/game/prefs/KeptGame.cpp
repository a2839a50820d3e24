// The kept game's JSON text and the checks that keep an impossible game from being continued.
#include "game/prefs/KeptGame.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/blocks/BlockDimensions.h"

namespace tess {

namespace {

using nlohmann::json;

// Turns a kept game into JSON text and back, refusing text whose values contradict the rules of
// the game. Reading has two stages: fromJson() tests the type and range of the members as it
// copies them, then hands the filled record to check(), which compares the members with each
// other. check() repeats the range tests because it also takes records that were built in memory.
// toJson() does no checking, so an impossible record is found out when its text is read.
constexpr int kTraySlots = 3;
// Board sizes run 1..32. Cell indices are held below the size, so this limit also keeps their
// casts to int lossless.
constexpr int kLargestBoard = 32;

// Both limits are inclusive, and `hi` must not be negative because it is cast to unsigned below. A
// value written as 3.0 is a float to the parser and is refused. Use `out` only after true: a value
// out of range may already have been stored in it.
bool readInt(const json& j, const char* name, std::int64_t lo, std::int64_t hi, std::int64_t& out, std::string& why) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer()) {
        why = std::string("\"") + name + "\" is missing or not a whole number";
        return false;
    }
    // Unsigned values above the signed range are out of range too.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) {
        // Tested before the conversion to signed: 18446744073709551615 would become -1, which lies
        // within the limits given for "version".
        why = std::string("\"") + name + "\" is out of range";
        return false;
    }
    out = it->get<std::int64_t>();
    if (out < lo || out > hi) {
        why = std::string("\"") + name + "\" is out of range";
        return false;
    }
    return true;
}

// For the generator's two numbers, which may use all 64 bits and so do not fit readInt. The parser
// stores a whole number without a minus sign as unsigned, so this one type test refuses negatives
// and fractions alike.
bool readUnsigned(const json& j, const char* name, std::uint64_t& out, std::string& why) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number_unsigned()) {
        why = std::string("\"") + name + "\" is missing or not a whole number of 0 or more";
        return false;
    }
    out = it->get<std::uint64_t>();
    return true;
}

std::string readVersion(const json& j, KeptGame&) {
    std::int64_t v = 0;
    std::string why;
    if (!readInt(j, "version", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v,
                 why))
        return why;
    if (v != KeptGame::kFormatVersion)
        return "written in format " + std::to_string(v) + "; this game reads format " +
               std::to_string(KeptGame::kFormatVersion);
    return {};
}

// The board size, the score, the lines, the count of finished games and whether it ended.
std::string readNumbers(const json& j, KeptGame& g) {
    std::int64_t v = 0;
    std::string why;
    if (!readInt(j, "boardSize", 1, kLargestBoard, v, why)) return why;
    g.boardSize = static_cast<int>(v);
    if (!readInt(j, "score", 0, std::numeric_limits<std::int32_t>::max(), v, why)) return why;
    g.score = static_cast<std::int32_t>(v);
    if (!readInt(j, "lines", 0, std::numeric_limits<std::int32_t>::max(), v, why)) return why;
    g.lines = static_cast<std::int32_t>(v);
    auto games = j.find("gamesFinished");
    // Bounded as the record's own count is (a float): a larger one could never be compared.
    if (games == j.end() || !games->is_number() || !std::isfinite(games->get<double>()) || games->get<double>() < 0 ||
        games->get<double>() > std::numeric_limits<float>::max())
        return "\"gamesFinished\" is missing or not a number of 0 or more";
    g.gamesFinished = games->get<double>();
    // Written only by games that ended; a file without it is a game in progress.
    if (auto fin = j.find("finished"); fin != j.end()) {
        if (!fin->is_boolean()) return "\"finished\" is not true or false";
        g.finished = fin->get<bool>();
    }
    return {};
}

std::string readCells(const json& j, KeptGame& g) {
    auto cells = j.find("occupied");
    if (cells == j.end() || !cells->is_array()) return "\"occupied\" is missing or not a list";
    for (const auto& c : *cells) {
        if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() || !c[1].is_number_integer())
            return "an occupied cell is not a pair of whole numbers";
        const auto x = c[0].get<std::int64_t>(), y = c[1].get<std::int64_t>();
        if (x < 0 || y < 0 || x >= g.boardSize || y >= g.boardSize)
            return "the cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the board";
        g.occupied.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
    return {};
}

std::string readTray(const json& j, KeptGame& g) {
    auto blocks = j.find("tray");
    if (blocks == j.end() || !blocks->is_array()) return "\"tray\" is missing or not a list";
    for (const auto& b : *blocks) {
        if (!b.is_object()) return "a tray block is not an object";
        KeptGame::TrayBlock t;
        std::int64_t v = 0;
        std::string why;
        if (!readInt(b, "slot", 0, kTraySlots - 1, v, why)) return "tray: " + why;
        t.slot = static_cast<int>(v);
        if (!readInt(b, "kind", 1, BlockDimensions::kKinds, v, why))
            return "tray: " + why + " (kinds run 1.." + std::to_string(BlockDimensions::kKinds) + ")";
        t.kind = static_cast<int>(v);
        g.tray.push_back(t);
    }
    return {};
}

std::string readRandom(const json& j, KeptGame& g) {
    auto random = j.find("random");
    if (random == j.end() || !random->is_object()) return "\"random\" is missing or not an object";
    std::string why;
    if (!readUnsigned(*random, "state", g.random.state, why) || !readUnsigned(*random, "inc", g.random.inc, why))
        return "random: " + why;
    return {};
}

// What the statistics count of the game so far; a file without it reads as nothing counted.
std::string readTally(const json& j, KeptGame& g) {
    auto tally = j.find("tally");
    if (tally == j.end()) return {};
    if (!tally->is_object()) return "\"tally\" is not an object";
    std::string why;
    if (!readInt(*tally, "blocks", 0, std::numeric_limits<std::int64_t>::max() / 4, g.blocks, why) ||
        !readInt(*tally, "mostLines", 0, std::numeric_limits<std::int32_t>::max(), g.mostLines, why))
        return "tally: " + why;
    auto secs = tally->find("seconds");
    if (secs == tally->end() || !secs->is_number() || !std::isfinite(secs->get<double>()) || secs->get<double>() < 0)
        return "tally: \"seconds\" is missing or not a number of 0 or more";
    auto day = tally->find("day");
    if (day == tally->end() || !day->is_string() || day->get<std::string>().size() > 10)
        return "tally: \"day\" is missing or not a day";
    g.seconds = secs->get<double>();
    g.day = day->get<std::string>();
    return {};
}

}  // namespace

std::string KeptGame::toJson() const {
    // Written at every move, so built as text rather than as a document: the same text a JSON
    // library dumps for this object (its keys in sorted order, no spaces), which fromJson reads.
    std::string out;
    out.reserve(160 + occupied.size() * 8 + tray.size() * 20);
    auto add = [&out](auto v) { out += std::to_string(v); };
    out += "{\"boardSize\":";
    add(boardSize);
    if (finished) out += ",\"finished\":true";
    out += ",\"gamesFinished\":";
    out += json(gamesFinished).dump();
    out += ",\"lines\":";
    add(lines);
    out += ",\"occupied\":[";
    for (std::size_t i = 0; i < occupied.size(); ++i) {
        out += i ? ",[" : "[";
        add(occupied[i].x);
        out += ',';
        add(occupied[i].y);
        out += ']';
    }
    out += "],\"random\":{\"inc\":";
    add(random.inc);
    out += ",\"state\":";
    add(random.state);
    out += "},\"score\":";
    add(score);
    out += ",\"tally\":{\"blocks\":";
    add(blocks);
    out += ",\"day\":";
    out += json(day).dump();
    out += ",\"mostLines\":";
    add(mostLines);
    out += ",\"seconds\":";
    out += json(seconds).dump();
    out += "},\"tray\":[";
    for (std::size_t i = 0; i < tray.size(); ++i) {
        out += i ? ",{\"kind\":" : "{\"kind\":";
        add(tray[i].kind);
        out += ",\"slot\":";
        add(tray[i].slot);
        out += '}';
    }
    out += "],\"version\":";
    add(kFormatVersion);
    out += '}';
    return out;
}

std::optional<KeptGame> KeptGame::fromJson(const std::string& text, std::string* whyOut) {
    const json j = json::parse(text, nullptr, false);
    KeptGame g;
    std::string why = j.is_discarded() || !j.is_object() ? "not a JSON object" : "";
    // In the file's order, the first fault found is the one reported.
    using Reader = std::string (*)(const json&, KeptGame&);
    for (Reader read : {readVersion, readNumbers, readCells, readTray, readRandom, readTally})
        if (why.empty()) why = read(j, g);
    if (why.empty()) why = g.check();
    if (!why.empty()) {
        if (whyOut) *whyOut = std::move(why);
        return std::nullopt;
    }
    return g;
}

// Answers the first contradiction it meets. The order matters: the size bounds the counters, and
// each cell's range is tested before it is used as an index.
std::string KeptGame::check() const {
    const int n = boardSize;
    if (n < 1 || n > kLargestBoard) return "the board size " + std::to_string(n) + " is not one a board can have";
    std::set<std::pair<int, int>> seen;
    std::vector<int> perColumn(static_cast<std::size_t>(n)), perRow(static_cast<std::size_t>(n));
    for (const auto& c : occupied) {
        if (c.x < 0 || c.y < 0 || c.x >= n || c.y >= n)
            return "the cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") is off the board";
        // Without this test a repeated cell would be counted twice and could make a column or row
        // look full.
        if (!seen.insert({c.x, c.y}).second)
            return "the cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") is listed twice";
        ++perColumn[static_cast<std::size_t>(c.x)];
        ++perRow[static_cast<std::size_t>(c.y)];
    }
    for (int i = 0; i < n; ++i) {
        if (perColumn[static_cast<std::size_t>(i)] == n)
            return "column " + std::to_string(i) + " is full and should have cleared";
        if (perRow[static_cast<std::size_t>(i)] == n)
            return "row " + std::to_string(i) + " is full and should have cleared";
    }
    if (tray.size() > static_cast<std::size_t>(kTraySlots)) return "the tray holds more than three blocks";
    // Starting at -1 lets slot 0 come first. Slots must then rise strictly: 0, 2 passes, while 2,
    // 0 and 1, 1 are refused. An empty tray passes.
    int lastSlot = -1;
    for (const auto& b : tray) {
        if (b.slot < 0 || b.slot >= kTraySlots) return "the tray slot " + std::to_string(b.slot) + " does not exist";
        if (b.slot <= lastSlot) return "the tray lists slot " + std::to_string(b.slot) + " twice or out of order";
        lastSlot = b.slot;
        if (b.kind < 1 || b.kind > BlockDimensions::kKinds)
            return "the block kind " + std::to_string(b.kind) + " does not exist";
    }
    if (score < 0 || lines < 0) return "the score or the lines are below 0";
    // Every square on the board scored one point when it was placed, and every cleared line N.
    const long long leastScore = static_cast<long long>(occupied.size()) + static_cast<long long>(lines) * n;
    if (score < leastScore)
        return "the score " + std::to_string(score) + " is below the " + std::to_string(leastScore) +
               " that the board and the lines account for";
    if (!std::isfinite(gamesFinished) || gamesFinished < 0) return "the count of finished games is not a count";
    if ((random.inc & 1u) == 0) return "the generator's increment is even, which no seed gives";
    return {};
}

}  // namespace tess
