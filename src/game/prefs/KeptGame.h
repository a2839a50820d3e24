// The game in progress as it is kept between runs: board, tray, score and the generator, as JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace tess {

struct KeptGame {
    // Raised whenever the members change meaning; a file of another version is not read.
    static constexpr int kFormatVersion = 1;

    struct TrayBlock {
        int slot = 0;  // 0 middle, 1 left, 2 right
        int kind = 0;  // 1..31
        bool operator==(const TrayBlock&) const = default;
    };

    int boardSize = 8;
    // Tile indices (first index to the right, second upwards) of the occupied tiles.
    std::vector<eng::Vec2i> occupied;
    // The blocks still in the tray, in slot order; a slot not listed is empty.
    std::vector<TrayBlock> tray;
    std::int32_t score = 0;
    std::int32_t lines = 0;  // lines cleared so far, a crossing counting twice
    // The game-wide generator right after the move, so the hands to come are the ones an
    // uninterrupted game would have been dealt.
    eng::Random::State random;
    // Games finished (the record's timesPlayed) while this one was played. A record that counts
    // more has already taken this game's end, and the game must not be continued again.
    double gamesFinished = 0;
    // The game has ended, but the record that counts it had not reached the disk when this was
    // written: never continued, and counted at the next start unless the record has it.
    bool finished = false;
    // What the statistics count of the game so far (blocks placed, most lines in one drop,
    // seconds played) and the day of a daily game. A file without them reads them as nothing.
    std::int64_t blocks = 0, mostLines = 0;
    double seconds = 0;
    std::string day;

    bool operator==(const KeptGame&) const = default;

    std::string toJson() const;
    // Reads and checks a kept game: another format version, a member missing or of the wrong
    // type, a cell off the board or listed twice, a full row or column (it would have cleared),
    // a kind that does not exist, a slot out of range or used twice, a score below what the
    // board and the lines account for. Answers nothing, and why in `why`, on any of them.
    static std::optional<KeptGame> fromJson(const std::string& text, std::string* why = nullptr);
    // The same checks on a record in memory; answers why it is impossible, or an empty string.
    std::string check() const;
};

}  // namespace tess
