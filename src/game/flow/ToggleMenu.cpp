// Opens and closes the menu panel; the music rests while it is open.
#include "game/flow/ToggleMenu.h"

#include "game/audio/AudioManager.h"
#include "game/flow/GameManager_master.h"

namespace tess {

// Shows or hides the menu panel on hub events and keeps the application manager's isMenuOn and the
// music in step with it. onShow() finds the hub and subscribes; one handler opens, and the other
// serves menu off, quit and reload alike.
void ToggleMenu::SetInitialReferences() { gameManagerMaster = gameObject().getComponent<GameManager_master>(); }

void ToggleMenu::onShow() {
    SetInitialReferences();
    GameManager_master* hub = gameManagerMaster.get();
    if (!hub) return;
    listenWhileShown(hub->MenuOnEvent, [this] { MenuOn(); });
    listenWhileShown(hub->MenuOffEvent, [this] { ToggleTheMenuOff(); });
    listenWhileShown(hub->QuitEvent, [this] { ToggleTheMenuOff(); });
    listenWhileShown(hub->ReloadLevelEvent, [this] { ToggleTheMenuOff(); });
}

void ToggleMenu::MenuOn() {
    eng::GameObject* panel = menu.get();
    // With no panel set there is no menu to open, so isMenuOn and the music stay as they are.
    if (!panel) return;
    panel->setActive(true);
    GameManagerSingleton* app = GameManagerSingleton::instance.get();
    if (!app) return;
    app->isMenuOn = true;
    if (app->hasMusic)
        if (AudioManager* audio = app->audioManager.get()) audio->StopMusic();
}

void ToggleMenu::ToggleTheMenuOff() {
    eng::GameObject* panel = menu.get();
    // Quit and reload arrive here even when the menu is closed; hiding again and clearing isMenuOn
    // are then harmless repeats.
    if (!panel) return;
    panel->setActive(false);
    GameManagerSingleton* app = GameManagerSingleton::instance.get();
    if (!app) return;
    app->isMenuOn = false;
    if (app->hasMusic)
        if (AudioManager* audio = app->audioManager.get()) audio->PlayMusic();
}

}  // namespace tess
