// The back key as a pause request.
#include "game/flow/BackKeyHandler.h"

#include "engine/Engine.h"
#include "game/flow/GameManager_master.h"

namespace tess {

// Turns a back press into a pause event, raised through the app's master hub only while the game
// screen is current, unpaused and not over.
void BackKeyHandler::onFrame() {
    if (!eng::engine().pointer().backPressed()) return;
    GameManagerSingleton* app = GameManagerSingleton::instance.get();
    if (!app || app->currentPage != GameManagerSingleton::GamePage::GAME_SCREEN || app->isPaused || app->isGameOver)
        return;
    if (GameManager_master* hub = app->master.get()) hub->CallPauseLevelEvent();
}

}  // namespace tess
