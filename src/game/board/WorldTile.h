// One board tile: where it is, whether a square lies on it, its scratch mark and its objects.
#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/blocks/FitGrid.h"

namespace tess {

struct WorldTile {
    // IsEmpty and IsDirty are the board rule's cell of this tile, seen through the record: the
    // rule owns what lies on the board, the record where it is and what the player sees.
    explicit WorldTile(FitCell& cell) : IsEmpty(cell.IsEmpty), IsDirty(cell.IsDirty) {}

    eng::Vec3i LocalPlace;
    eng::Vec2i Index;
    eng::Vec3 WorldLocation;
    bool& IsEmpty;
    std::int32_t& IsDirty;
    bool IsHighlight = false;
    eng::Color CurrentColor;
    eng::Color OriginalColor;
    eng::Ref<eng::GameObject> tileObject;
    eng::Ref<eng::GameObject> shinyObject;

    void toggleTileObject(bool toggle) {
        if (auto* go = tileObject.get()) go->setActive(toggle);
    }
};

}  // namespace tess
