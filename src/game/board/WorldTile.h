// One board tile: where it is, whether a square lies on it, its scratch mark and its objects.
#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tess {

struct WorldTile {
    eng::Vec3i LocalPlace;
    eng::Vec2i Index;
    eng::Vec3 WorldLocation;
    bool IsEmpty = true;
    std::int32_t IsDirty = 0;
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
