// A small line over every screen while this run's progress is not reaching the disk.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tess {

class SaveNotice : public eng::Cloneable<SaveNotice> {
public:
    // Set in the scene: the two translated lines, both stored inactive.
    eng::Ref<eng::GameObject> otherCopyLine;  // another copy of the game owns the data folder
    eng::Ref<eng::GameObject> notSavedLine;   // the last save failed (until the next one succeeds)

    // Every frame: shows the line that fits the services' save status, or none. Reads the
    // status only; it must not save or retry anything.
    void onFrame() override;
};

}  // namespace tess
