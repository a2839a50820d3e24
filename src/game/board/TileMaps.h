// One board layout as the scene sets it: size, camera zoom, the three tile maps and the grid.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tilemap/Tilemap.h"

namespace tess {

struct TileMaps {
    int totalBoardSize = 8;
    float cameraZoom = 9.5f;
    eng::Ref<eng::Tilemap> emptyTiles;
    eng::Ref<eng::Tilemap> dropSection;
    eng::Ref<eng::Tilemap> destructionMap;
    eng::Ref<eng::GameObject> boardGrid;
};

}  // namespace tess
