// Turns the back key (Escape, a phone's back button) into a pause while a game is being played.
#pragma once

#include "engine/core/Component.h"

namespace tess {

class BackKeyHandler : public eng::Cloneable<BackKeyHandler> {
public:
    // Once per frame: raises the hub's pause event only on the game screen, in a running game
    // that is not paused, so a second press does not stack pauses.
    void onFrame() override;
};

}  // namespace tess
