// A tray block lifted by the keys or a pad: it stands over the board with its origin on a
// tile, previewed as a dragged block is (landing cells, the lines it would complete lit), moves
// one tile at a time, and is dropped through the drag's own release, so a drop by keys scores,
// sounds and is kept exactly as a drop by a finger.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/board/BoardRule.h"

namespace eng {
class GameObject;
}

namespace tess {

class GameController;

class BlockCursor {
public:
    enum class Pick { Lifted, Unplayable, Empty };

    // Lifts the block of `slot` (a block lifted before goes home first) onto the fitting tile
    // nearest the board's centre. A block that fits nowhere is not lifted: it shakes.
    Pick pick(GameController& board, int slot);
    // Moves the lifted block by (dx, dy) tiles (y upwards), its squares kept on the board; it
    // may stand where it does not fit, and the preview says so. False when nothing moved.
    bool move(GameController& board, int dx, int dy);
    // Drops the lifted block where it stands. A block that does not fit there stays lifted
    // and answers nothing.
    std::optional<BoardRule::Outcome> drop(GameController& board);
    // Sends the lifted block back to its tray slot.
    void sendHome(GameController& board);

    // The lifted block's slot, or -1 when none is lifted (or a finger took it).
    int slot(const GameController& board) const;
    eng::Vec2i tile() const { return tile_; }
    // What a drop would do where the block stands now.
    BoardRule::Outcome preview(const GameController& board) const;

    // The tile nearest the board's centre where `shape` fits, reading from the top row down
    // and left to right among equals; nothing when it fits nowhere.
    static std::optional<eng::Vec2i> firstFit(const BoardRule& rule, const BlockCoords& shape);

private:
    void standOn(GameController& board, eng::Vec2i tile);

    eng::Ref<eng::GameObject> block_;
    int slot_ = -1;
    eng::Vec2i tile_{};
};

}  // namespace tess
