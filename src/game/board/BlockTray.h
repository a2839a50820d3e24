// The blocks of the tray: their shapes, their places in the slots, their playable marks.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "game/blocks/FitGrid.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace tess {

class GameController;

// Works on the board controller's tray bookkeeping (`blockLocation`, `currentTotalBlocks`) and
// its tray map; the controller's tray operations are these.
class BlockTray {
public:
    // A block's squares: its descendants tagged "SpriteBlock", depth first.
    static std::vector<eng::GameObject*> squaresOf(const eng::GameObject& block);
    // A block's square offsets, in the order of its squares: their local positions, rounded.
    static BlockCoords shapeOf(const eng::GameObject& block);
    // The tray point (in the tray map's own coordinates) of a block's origin in slot `slot`:
    // D the tray bounds, B the block's bounds at tray scale s. Nothing for another slot.
    static std::optional<eng::Vec3> localPosition(const eng::Bounds& D, const eng::Bounds& B, float s, int slot);
    // Shows the block at tray scale in its slot.
    static void layIn(GameController& board, eng::GameObject& block, int slot);
    // A pooled block of `kind`, playable and plain, into slot `slot`; false when the pool has none.
    static bool deal(GameController& board, int kind, int slot);
    // Marks the blocks in `slot` playable or not, greying the squares of an unplayable one.
    static void markPlayable(GameController& board, int slot, bool playable);
    // Every tray block playable again, its squares plain.
    static void allPlayable(GameController& board);
    // Marks which tray blocks fit somewhere on `grid`; answers whether all of them do (and then
    // leaves the marks as they were).
    static bool markFits(GameController& board, FitGrid& grid);
};

}  // namespace tess
