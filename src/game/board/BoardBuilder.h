// Builds the board at set-up: the overlay's colour and the tile records with their objects.
#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace tess {

class BoardRule;
class GameController;
struct WorldTile;

class BoardBuilder {
public:
    // Colours every cell of the destruction overlay `transparentColor`; then, for every tile of
    // the board's tile map, colours it `newColor` and makes its record (seeing the rule's cell),
    // its hidden tile object and its stopped glow, into `tileMap` and `TilesDictionary`. A tile
    // the layout lacks is marked missing on the rule: it holds nothing and fills no line.
    static void build(GameController& board, BoardRule& rule);

private:
    static void colourOverlay(const GameController& board);
    static std::shared_ptr<WorldTile> makeTile(GameController& board, BoardRule& rule, eng::Vec3i cell,
                                               eng::Vec2i index);
};

}  // namespace tess
