// A tool (bomb, cross, destructor) that marks on a tile map the cells it would clear.
#include "game/effects/Destruction.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/blocks/ObjectPooler.h"

namespace tess {

// Each marking pass repaints the whole map, then tints the cells its pattern reaches and collects
// them in cellsToClear. The isWithinBounds flag records whether that pass hit a tile, and
// releaseObject hands the list out only then. The list first exists after onStart, so a marking
// before that merely resets the colours. Bursts are independent of marking: one is taken from the
// shared pool, played, and returned by a timed task.
void Destruction::onCreate() { gameObject().setActive(false); }

void Destruction::onStart() {
    isWithinBounds = false;
    cellsToClear.emplace();
}

void Destruction::resetColorsInTileMap(eng::Tilemap& destructionMap, eng::Color theColor) {
    const eng::BoundsInt b = destructionMap.cellBounds();
    for (int x = b.min().x; x < b.max().x; ++x)
        for (int y = b.min().y; y < b.max().y; ++y)
            for (int z = b.min().z; z < b.max().z; ++z) {
                const eng::Vec3i cell{x, y, z};
                if (!destructionMap.hasTile(cell)) continue;
                // A tile's colour stays locked until its flags are cleared.
                destructionMap.setTileFlags(cell, eng::TileFlags::None);
                destructionMap.setColor(cell, theColor);
            }
}

// Needs cellsToClear to exist, which markTiles checks before calling. Cells off the board are
// skipped, and a single hit is enough to set isWithinBounds.
void Destruction::visit(eng::Tilemap& map, eng::Vec3i cell) {
    if (!map.hasTile(cell)) return;
    map.setColor(cell, overLayColor);
    cellsToClear->push_back(cell);
    isWithinBounds = true;
}

void Destruction::markTiles(eng::Tilemap& emptyTiles) {
    resetColorsInTileMap(emptyTiles, transparentColor);
    if (!cellsToClear) return;
    cellsToClear->clear();
    isWithinBounds = false;

    const eng::Vec3i anchor = emptyTiles.worldToCell(transform().position());
    // The tool's own position decides: with no tile under it nothing is marked, even if part of
    // the pattern would overlap the board.
    if (!emptyTiles.hasTile(anchor)) return;

    switch (pattern) {
        case DEST_PATTERN::BOMB:
            // A 3 by 3 square around the anchor; on a corner tile of a full board only 4 of the 9
            // cells have tiles and are listed.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) visit(emptyTiles, anchor + eng::Vec3i{dx, dy, 0});
            break;
        case DEST_PATTERN::CROSS:
            // One more cell to the left than to the right; the anchor is listed by both passes.
            for (int dx = -totalTiles; dx < totalTiles; ++dx) visit(emptyTiles, anchor + eng::Vec3i{dx, 0, 0});
            // With totalTiles 8 the offsets run from -8 to 7, so an 8-cell column is covered from
            // any anchor in it.
            for (int dy = -totalTiles; dy < totalTiles; ++dy) visit(emptyTiles, anchor + eng::Vec3i{0, dy, 0});
            break;
        case DEST_PATTERN::DESTRUCTOR:
            // Every tile is tinted but only the anchor is listed, so the list's length does not
            // tell how much is highlighted.
            resetColorsInTileMap(emptyTiles, overLayColor);
            cellsToClear->push_back(anchor);
            isWithinBounds = true;
            break;
    }
}

std::optional<std::vector<eng::Vec3i>> Destruction::releaseObject() const {
    if (!isWithinBounds) return std::nullopt;
    return cellsToClear;
}

void Destruction::clearEverything(eng::Tilemap& emptyTiles) {
    resetColorsInTileMap(emptyTiles, transparentColor);
    isWithinBounds = false;
    // Emptied rather than reset, because markTiles gives up when the optional holds no list.
    if (cellsToClear) cellsToClear->clear();
}

void Destruction::AddParticlesAtLocation(eng::Vec3 position) {
    ObjectPooler* pool = ObjectPooler::SharedInstance.get();
    eng::GameObject* particles = pool ? pool->GetPooledObject("Particles") : nullptr;
    if (!particles) return;
    particles->transform().setPosition(position);
    particles->setActive(true);
    if (auto* ps = particles->getComponent<eng::ParticleSystem>()) ps->play();
    startTask(particleStop(particles));
}

eng::Task Destruction::particleStop(eng::Ref<eng::GameObject> particles) {
    co_await eng::WaitSeconds{0.9};
    if (!particles) co_return;
    if (auto* ps = particles->getComponent<eng::ParticleSystem>()) ps->stop();
    // Inactive again means free in the pool again.
    particles->setActive(false);
}

void Destruction::particleShow(eng::Vec3 position, float seconds) { startTask(particleShowTask(position, seconds)); }

eng::Task Destruction::particleShowTask(eng::Vec3 position, float seconds) {
    co_await eng::WaitSeconds{seconds};
    AddParticlesAtLocation(position);
}

}  // namespace tess
