// A decoration that drifts slowly upwards for ever.
#include "game/effects/FunObject.h"

#include "engine/Engine.h"
#include "engine/core/Transform.h"

namespace tess {

void FunObject::onFrame() {
    if (eng::engine().reducedMotion()) return;
    eng::Vec3 p = transform().position();
    transform().setPosition({p.x, p.y + eng::engine().time().deltaTime() / 10.0f, -1});
}

}  // namespace tess
