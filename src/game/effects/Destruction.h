// A tool (bomb, cross, destructor) that marks on a tile map the cells it would clear.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "engine/tilemap/Tilemap.h"

namespace eng {
class GameObject;
}

namespace tess {

enum class DEST_PATTERN : std::int32_t { BOMB = 0, CROSS = 1, DESTRUCTOR = 2 };

class Destruction : public eng::Cloneable<Destruction> {
public:
    // Set in the scene (these are the defaults).
    DEST_PATTERN pattern = DEST_PATTERN::BOMB;
    eng::Color transparentColor{1, 1, 1, 0.01f};
    eng::Color overLayColor{0.784f, 0.137f, 0.172f, 0.31f};
    // Set by its own operations.
    bool isWithinBounds = false;
    std::optional<std::vector<eng::Vec3i>> cellsToClear;  // made when the tool first starts
    int totalTiles = 8;                                   // half-length of the cross

    DEST_PATTERN Pattern() const { return pattern; }
    int TotalTiles() const { return totalTiles; }
    void TotalTiles(int value) { totalTiles = value; }

    // The tool is dormant: it hides its own object as soon as it is created.
    void onCreate() override;
    // Runs the first time the tool is shown: starts an empty marking.
    void onStart() override;

    // Marks the cells under the tool on `emptyTiles`. The board's tile records are passed for
    // callers' convenience; the marking reads only the tile map.
    template <class TileGrid>
    void tempModifyTiles(const TileGrid&, eng::Tilemap& emptyTiles) {
        markTiles(emptyTiles);
    }
    void markTiles(eng::Tilemap& emptyTiles);
    // The last marking's cells when the tool was over the board, otherwise none.
    std::optional<std::vector<eng::Vec3i>> releaseObject() const;
    void clearEverything(eng::Tilemap& emptyTiles);
    void resetColorsInTileMap(eng::Tilemap& destructionMap, eng::Color theColor);

    // A pooled particle burst at a world point, freed again 0.9 s later.
    void AddParticlesAtLocation(eng::Vec3 position);
    // The same burst after `seconds`.
    void particleShow(eng::Vec3 position, float seconds);

private:
    void visit(eng::Tilemap& map, eng::Vec3i cell);
    eng::Task particleStop(eng::Ref<eng::GameObject> particles);
    eng::Task particleShowTask(eng::Vec3 position, float seconds);
};

}  // namespace tess
