// Board set-up: the overlay, and per tile its record, tile object and glow.
#include "game/board/BoardBuilder.h"

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardRule.h"
#include "game/board/GameController.h"
#include "game/board/HighlightBlock.h"

namespace tess {

void BoardBuilder::build(GameController& board, BoardRule& rule) {
    board.TilesDictionary.clear();
    colourOverlay(board);
    eng::Tilemap* map = board.emptyTiles.get();
    if (!map) return;
    const eng::Vec3i origin = map->origin();
    const int n = board.TotalBoardSize;
    const eng::BoundsInt b = map->cellBounds();
    for (int x = b.min().x; x < b.max().x; ++x)
        for (int y = b.min().y; y < b.max().y; ++y) {
            const eng::Vec3i cell{x, y, 0};
            if (!map->hasTile(cell)) continue;
            const eng::Vec2i index{x - origin.x, y - origin.y};
            // A layout larger than its size is a scene error; such tiles are left out of play.
            if (index.x < 0 || index.y < 0 || index.x >= n || index.y >= n) continue;
            auto tile = makeTile(board, rule, cell, index);
            board.tileMap[static_cast<std::size_t>(index.x)][static_cast<std::size_t>(index.y)] = tile;
            board.TilesDictionary[cell] = tile;
        }
    // A layout with a hole is a scene error too.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (!board.tileMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) rule.setMissing({x, y});
}

void BoardBuilder::colourOverlay(const GameController& board) {
    eng::Tilemap* overlay = board.destructionMap.get();
    if (!overlay) return;
    const eng::BoundsInt b = overlay->cellBounds();
    for (int x = b.min().x; x < b.max().x; ++x)
        for (int y = b.min().y; y < b.max().y; ++y) {
            const eng::Vec3i cell{x, y, 0};
            if (!overlay->hasTile(cell)) continue;
            overlay->setTileFlags(cell, eng::TileFlags::None);
            overlay->setColor(cell, board.transparentColor);
        }
}

std::shared_ptr<WorldTile> BoardBuilder::makeTile(GameController& board, BoardRule& rule, eng::Vec3i cell,
                                                  eng::Vec2i index) {
    eng::Tilemap& map = *board.emptyTiles;
    eng::Scene* scene = board.gameObject().scene();
    map.setTileFlags(cell, eng::TileFlags::None);
    map.setColor(cell, board.newColor);
    // IsEmpty and IsDirty are the rule's: empty and unclaimed on a rule just made.
    auto tile = std::make_shared<WorldTile>(rule.cell(index));
    tile->Index = index;
    tile->WorldLocation = map.cellToWorld(cell);
    tile->IsHighlight = false;
    tile->LocalPlace = cell;
    tile->CurrentColor = tile->OriginalColor = map.getColor(cell);
    if (auto* tpl = board.blockToInstantiate.get()) {
        eng::GameObject& copy = eng::engine().instantiate(*tpl, nullptr, scene);
        std::vector<eng::SpriteRenderer*> renderers;
        copy.getComponentsInChildren(renderers, true);
        for (auto* r : renderers) r->sprite = board.Yellow;
        tile->tileObject = copy;
        tile->toggleTileObject(false);
    }
    if (auto* tpl = board.shinyParticles.get()) {
        eng::GameObject& glow = eng::engine().instantiate(*tpl, nullptr, scene);
        auto* h = glow.getComponentInChildren<HighlightBlock>(true);
        if (!h) {
            h = &glow.addComponent<HighlightBlock>();
            h->ps = glow.getComponentInChildren<eng::ParticleSystem>(true);
        }
        h->StopSystem();
        glow.transform().setPosition(board.cellCentre(cell));
        tile->shinyObject = glow;
    }
    return tile;
}

}  // namespace tess
