// One row of the block pool's configuration: a template, how many copies, whether it may grow.
#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tess {

struct ObjectPoolItem {
    eng::Ref<eng::GameObject> objectToPool;
    std::int32_t amountToPool = 0;
    bool shouldExpand = false;
};

}  // namespace tess
