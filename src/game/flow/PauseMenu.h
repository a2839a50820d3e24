// Pause handling: pause on and off, and restart or return home from the pause panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tess {

class GameManager_master;

class PauseMenu : public eng::Cloneable<PauseMenu> {
public:
    // Listens to the hub of its own scene object while shown.
    void onShow() override;

    void PauseMenuOn();
    void PauseMenuOff();
    void GoToMainPage();
    void ReloadLevel();

private:
    void SetInitialReferences();
    eng::Ref<GameManager_master> gameManagerMaster;
};

}  // namespace tess
