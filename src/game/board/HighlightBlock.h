// Starts and stops one tile's glow particles without restarting a glow that already plays.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"

namespace tess {

class HighlightBlock : public eng::Cloneable<HighlightBlock> {
public:
    // Set in the scene: the glow particles of the tile.
    eng::Ref<eng::ParticleSystem> ps;

    // Runs once when the scene starts: hides and pauses the glow. Must not play it.
    void onStart() override;
    void remapRefs(const eng::CloneMap& map) override { ps.remap(map); }
    void StarSystem();
    void StopSystem();
};

}  // namespace tess
