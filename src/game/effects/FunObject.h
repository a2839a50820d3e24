// A decoration that drifts slowly upwards for ever.
#pragma once

#include "engine/core/Component.h"

namespace tess {

class FunObject : public eng::Cloneable<FunObject> {
public:
    // Rises 0.1 world units per second at depth -1; stands still while motion is reduced.
    void onFrame() override;
};

}  // namespace tess
