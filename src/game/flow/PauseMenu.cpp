// The pause panel's reactions to the hub's quit, reload and pause events.
#include "game/flow/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManager_master.h"

namespace tess {

void PauseMenu::SetInitialReferences() { gameManagerMaster = gameObject().getComponent<GameManager_master>(); }

void PauseMenu::onShow() {
    SetInitialReferences();
    GameManager_master* hub = gameManagerMaster.get();
    if (!hub) return;
    hub->QuitEvent.subscribe({this, 1}, [this] { GoToMainPage(); });
    hub->ReloadLevelEvent.subscribe({this, 2}, [this] { ReloadLevel(); });
    hub->PauseOnEvent.subscribe({this, 3}, [this] { PauseMenuOn(); });
    hub->PauseOffEvent.subscribe({this, 4}, [this] { PauseMenuOff(); });
}

void PauseMenu::onHide() {
    GameManager_master* hub = gameManagerMaster.get();
    if (!hub) return;
    hub->QuitEvent.unsubscribe({this, 1});
    hub->ReloadLevelEvent.unsubscribe({this, 2});
    hub->PauseOnEvent.unsubscribe({this, 3});
    hub->PauseOffEvent.unsubscribe({this, 4});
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
