// The pause panel's reactions to the hub's quit, reload and pause events.
#include "game/flow/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManager_master.h"

namespace tess {

// Answers four hub events by calling back into the same hub. Pausing and unpausing each pair the
// hub call with the PAUSED value, while going home and reloading unpause first and then leave. The
// hub has to be found in onShow() before anything else: without it no event is listened to and the
// handlers do nothing.
void PauseMenu::SetInitialReferences() { gameManagerMaster = gameObject().getComponent<GameManager_master>(); }

void PauseMenu::onShow() {
    SetInitialReferences();
    GameManager_master* hub = gameManagerMaster.get();
    if (!hub) return;
    listenWhileShown(hub->QuitEvent, [this] { GoToMainPage(); });
    listenWhileShown(hub->ReloadLevelEvent, [this] { ReloadLevel(); });
    listenWhileShown(hub->PauseOnEvent, [this] { PauseMenuOn(); });
    listenWhileShown(hub->PauseOffEvent, [this] { PauseMenuOff(); });
}

void PauseMenu::PauseMenuOn() {
    if (GameManager_master* hub = gameManagerMaster.get()) {
        hub->PauseGame();
        hub->SetValue(GameManagerSingleton::GameState::PAUSED, true);
    }
}

void PauseMenu::PauseMenuOff() {
    if (GameManager_master* hub = gameManagerMaster.get()) {
        hub->UnPauseGame();
        hub->SetValue(GameManagerSingleton::GameState::PAUSED, false);
    }
}

void PauseMenu::GoToMainPage() {
    if (GameManager_master* hub = gameManagerMaster.get()) {
        // Unpausing comes first so that GoToMain() is not called with the pause still on; PAUSED
        // is not set here directly.
        hub->UnPauseGame();
        hub->GoToMain();
    }
}

void PauseMenu::ReloadLevel() {
    if (GameManager_master* hub = gameManagerMaster.get()) {
        hub->UnPauseGame();
        hub->ReloadLevel();
    }
}

}  // namespace tess
