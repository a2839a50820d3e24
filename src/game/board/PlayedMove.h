// One move of a game as a review reads it back: the board and tray it was made on, the move, its points.
#pragma once

#include <array>
#include <cstdint>

namespace tess {

class GameController;

struct PlayedMove {
    struct TrayBlock {
        int slot = -1;  // -1: no playable block here
        int kind = 0;
    };
    // Bit x * 8 + y: tile (x, y) filled before the move (boards up to 8 x 8).
    std::uint64_t filled = 0;
    // The tray's playable blocks before the move, in slot order.
    std::array<TrayBlock, 3> tray{};
    // The move in the script runner's place terms: the slot, the tile under the block's origin.
    int slot = 0, x = 0, y = 0;
    int points = 0;

    // The board and tray of the live controller, before the move of the block in `slot` with
    // its origin on tile (x, y); its points are filled in once it is made.
    static PlayedMove before(const GameController& gc, int slot, int x, int y);
};

}  // namespace tess
