// One game's numbers as the statistics count them: kept with the game while it is played.
#pragma once

#include <cstdint>
#include <string>

namespace tess {

struct GameTally {
    std::int64_t score = 0;
    std::int64_t lines = 0;      // lines cleared, a crossing counting twice
    std::int64_t mostLines = 0;  // most lines cleared by one drop
    std::int64_t blocks = 0;     // blocks placed
    double seconds = 0;          // time played, pauses and other screens left out
    // The day of a daily game ("YYYY-MM-DD"); empty for a normal game.
    std::string day;

    bool operator==(const GameTally&) const = default;
};

}  // namespace tess
