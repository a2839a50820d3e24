// The board's look: cell colours, the tile objects' sprites, the glows and the squares of blocks.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/board/BoardRule.h"

namespace eng {
class GameObject;
struct Sprite;
}  // namespace eng

namespace tess {

class GameController;
struct WorldTile;

// What the player sees of the board and the tray, painted from what the board controller holds;
// nothing here changes what lies on the board.
class BoardLook {
public:
    // Colours a cell of the board's tile map (unlocking its colour first) and notes it on its tile.
    static void paintCell(GameController& board, eng::Vec3i cell, eng::Color color);
    // Every cell of the board's tile map that holds a tile.
    static void paintAllCells(GameController& board, eng::Color color);
    // Every tile object back to white and `Yellow`, no tile highlighted; its glow stopped too
    // when `stopGlows`.
    static void quietTiles(GameController& board, bool stopGlows);
    // Stops the glow of every tile that is not highlighted.
    static void stopIdleGlows(const GameController& board);
    // The tiles of the given lines shine and glow and are highlighted; so do the squares of the
    // dragged block that land on them (square k lands on landing[k]).
    static void lightLines(GameController& board, const BoardRule::Outcome& preview,
                           const std::vector<eng::GameObject*>& squares);
    // Stops the glow of one tile.
    static void stopGlow(const WorldTile& tile);
    // The block's squares, each set to white and `sprite`, or `tint` over it when given.
    static std::vector<eng::GameObject*> paintSquares(const eng::GameObject& block, const eng::Sprite* sprite,
                                                      const eng::Color* tint = nullptr);
};

}  // namespace tess
