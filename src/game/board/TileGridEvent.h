// Sits on the board's grid object and records that the board's start animation has ended.
#pragma once

#include "engine/core/Component.h"

namespace tess {

class TileGridEvent : public eng::Cloneable<TileGridEvent> {
public:
    bool StartAnimationisFinished = false;

    // Runs once when the scene starts: the animation has not ended yet.
    void onStart() override { StartAnimationisFinished = false; }
    void resetStartAnimation() { StartAnimationisFinished = false; }
    // The board's start animation calls this from its last event.
    void EndStartAnimation() { StartAnimationisFinished = true; }
    bool isAnimationFinished() const { return StartAnimationisFinished; }
};

}  // namespace tess
