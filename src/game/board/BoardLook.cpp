// Painting the board: cell colours, tile sprites, glows, and the squares of blocks.
#include "game/board/BoardLook.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "game/board/BlockTray.h"
#include "game/board/GameController.h"
#include "game/board/HighlightBlock.h"

namespace tess {

namespace {
eng::SpriteRenderer* firstSprite(const eng::GameObject* go) {
    return go ? go->getComponentInChildren<eng::SpriteRenderer>(true) : nullptr;
}
HighlightBlock* glowOf(const WorldTile& tile) {
    auto* go = tile.shinyObject.get();
    return go ? go->getComponentInChildren<HighlightBlock>(true) : nullptr;
}
bool onAnyLine(const std::vector<BoardRule::Line>& lines, eng::Vec2i t) {
    return std::any_of(lines.begin(), lines.end(), [t](const BoardRule::Line& l) { return BoardRule::onLine(l, t); });
}
}  // namespace

void BoardLook::paintCell(GameController& board, eng::Vec3i cell, eng::Color color) {
    eng::Tilemap* map = board.emptyTiles.get();
    if (!map) return;
    map->setTileFlags(cell, eng::TileFlags::None);
    map->setColor(cell, color);
    if (auto it = board.TilesDictionary.find(cell); it != board.TilesDictionary.end()) it->second->CurrentColor = color;
}

void BoardLook::paintAllCells(GameController& board, eng::Color color) {
    eng::Tilemap* map = board.emptyTiles.get();
    if (!map) return;
    eng::BoundsInt b = map->cellBounds();
    for (int x = b.min().x; x < b.max().x; ++x)
        for (int y = b.min().y; y < b.max().y; ++y)
            if (map->hasTile({x, y, 0})) paintCell(board, {x, y, 0}, color);
}

void BoardLook::quietTiles(GameController& board, bool stopGlows) {
    for (const auto& column : board.tileMap)
        for (const auto& tile : column) {
            if (!tile) continue;
            if (auto* r = firstSprite(tile->tileObject.get())) {
                r->color = eng::Color::white();
                r->sprite = board.Yellow;
            }
            tile->IsHighlight = false;
            if (stopGlows) stopGlow(*tile);
        }
}

void BoardLook::stopIdleGlows(const GameController& board) {
    for (const auto& column : board.tileMap)
        for (const auto& tile : column)
            if (tile && !tile->IsHighlight) stopGlow(*tile);
}

void BoardLook::lightLines(GameController& board, const BoardRule::Outcome& preview,
                           const std::vector<eng::GameObject*>& squares) {
    for (std::size_t k = 0; k < squares.size() && k < preview.landing.size(); ++k)
        if (onAnyLine(preview.completed, preview.landing[k]))
            if (auto* r = squares[k]->getComponent<eng::SpriteRenderer>()) r->sprite = board.ShineSprite;
    for (const BoardRule::Line& line : preview.completed)
        for (auto t : board.boardRule().tilesOf(line)) {
            WorldTile* tile = board.tileAt(t.x, t.y);
            if (!tile) continue;
            if (auto* r = firstSprite(tile->tileObject.get())) r->sprite = board.ShineSprite;
            if (auto* h = glowOf(*tile)) h->StarSystem();
            tile->IsHighlight = true;
        }
}

void BoardLook::stopGlow(const WorldTile& tile) {
    if (auto* h = glowOf(tile)) h->StopSystem();
}

std::vector<eng::GameObject*> BoardLook::paintSquares(const eng::GameObject& block, const eng::Sprite* sprite,
                                                      const eng::Color* tint) {
    auto squares = BlockTray::squaresOf(block);
    for (auto* sq : squares)
        if (auto* r = sq->getComponent<eng::SpriteRenderer>()) {
            r->color = tint ? *tint : eng::Color::white();
            r->sprite = sprite;
        }
    return squares;
}

}  // namespace tess
