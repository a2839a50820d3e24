// The score screen's line for a game in which the coach's hints were taken.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tess {

// Beside the score, so that a score made with help reads as such; no line after a game played
// alone. The count is the application manager's hintsTaken.
class HintsTakenLine : public eng::Cloneable<HintsTakenLine> {
public:
    eng::Ref<eng::GameObject> line;  // scene: a localised label whose text takes the count as {0}

    // Runs each time the score screen shows: the line with the game's count, or hidden.
    void onShow() override;
};

}  // namespace tess
