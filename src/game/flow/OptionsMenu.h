// The score screen's play-again control, bound directly rather than through an event.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tess {

class GameManager_master;

class OptionsMenu : public eng::Cloneable<OptionsMenu> {
public:
    // Looks the hub up on its own scene object.
    void onShow() override;

    void PlayFromScore();

private:
    void SetInitialReferences();
    eng::Ref<GameManager_master> gameManagerMaster;
};

}  // namespace tess
