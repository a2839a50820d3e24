// Flag component of an animated start tile: records when its own animation has ended.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tess {

class StartTileSciprt : public eng::Cloneable<StartTileSciprt> {
public:
    eng::Ref<eng::Animator> m_Animator;
    bool isFinished = false;

    // Runs once when the scene starts: shows its object and takes its animator.
    void onStart() override;
    void remapRefs(const eng::CloneMap& map) override { m_Animator.remap(map); }
    // The start tile's animation calls this from its last event.
    void EndAnim() { isFinished = true; }
    bool isFinishedAnimating() const { return isFinished; }
};

}  // namespace tess
