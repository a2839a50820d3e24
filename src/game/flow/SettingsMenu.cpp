// Opens and closes the settings panel; the music rests while it is open.
#include "game/flow/SettingsMenu.h"

#include "game/audio/AudioManager.h"
#include "game/flow/GameManager_master.h"

namespace tess {

// Ties the settings panel, the hub's SETTINGS value and the music together. onShow() finds the hub
// and subscribes, then the two handlers mirror each other: opening shows the panel, sets the value
// and stops the music, and closing undoes all three.
void SettingsMenu::SetInitialReferences() { gameManagerMaster = gameObject().getComponent<GameManager_master>(); }

void SettingsMenu::onShow() {
    SetInitialReferences();
    GameManager_master* hub = gameManagerMaster.get();
    if (!hub) return;
    listenWhileShown(hub->SettingsOnEvent, [this] { OnSettings(); });
    listenWhileShown(hub->SettingsOffEvent, [this] { OffSettings(); });
}

void SettingsMenu::OnSettings() {
    // A missing panel skips only this step; the SETTINGS value and the music are still handled.
    if (eng::GameObject* panel = settingsMenu.get()) panel->setActive(true);
    if (GameManager_master* hub = gameManagerMaster.get())
        hub->SetValue(GameManagerSingleton::GameState::SETTINGS, true);
    GameManagerSingleton* app = GameManagerSingleton::instance.get();
    if (app && app->hasMusic)
        if (AudioManager* audio = app->audioManager.get()) audio->StopMusic();
}

void SettingsMenu::OffSettings() {
    if (eng::GameObject* panel = settingsMenu.get()) panel->setActive(false);
    if (GameManager_master* hub = gameManagerMaster.get())
        hub->SetValue(GameManagerSingleton::GameState::SETTINGS, false);
    GameManagerSingleton* app = GameManagerSingleton::instance.get();
    // hasMusic is read afresh rather than remembered from opening, so music that has been switched
    // off in the meantime does not start on closing.
    if (app && app->hasMusic)
        if (AudioManager* audio = app->audioManager.get()) audio->PlayMusic();
}

}  // namespace tess
