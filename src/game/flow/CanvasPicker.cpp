// Canvas switching on the hub's play, quit, end-of-level and play-again events.
#include "game/flow/CanvasPicker.h"

#include "game/flow/GameManager_master.h"

namespace tess {

namespace {
// A canvas reference that does not resolve is skipped, so a screen change still switches the other
// canvases.
void show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->setActive(on);
}
}  // namespace

void CanvasPicker::SetInitialReferences() { gameManagerMaster = gameObject().getComponent<GameManager_master>(); }

void CanvasPicker::onShow() {
    // The lookup comes first because the events live on the hub; without a hub on this object,
    // none of the four is listened to.
    SetInitialReferences();
    GameManager_master* hub = gameManagerMaster.get();
    if (!hub) return;
    listenWhileShown(hub->PlayLevelEvent, [this] { PlayLevel(); });
    listenWhileShown(hub->QuitEvent, [this] { QuitLevel(); });
    listenWhileShown(hub->EndOfLevelEvent, [this] { EndOfLevel(); });
    listenWhileShown(hub->PlayFromScoreEvent, [this] { ReloadLevelFromScore(); });
}

void CanvasPicker::onStart() { show(homeCanvas, true); }

void CanvasPicker::PlayLevel() {
    show(homeCanvas, false);
    show(ScoreCanvas, false);
    show(GameCanvas, true);
    if (GameManager_master* hub = gameManagerMaster.get()) {
        // The state goes to GAME before PlayGame, which sets the page and the flags but leaves
        // `state` alone.
        hub->toggleValues(GameManagerSingleton::GameState::GAME);
        hub->PlayGame();
    }
}

void CanvasPicker::QuitLevel() {
    show(ScoreCanvas, false);
    show(GameCanvas, false);
    show(homeCanvas, true);
    if (GameManager_master* hub = gameManagerMaster.get()) hub->toggleValues(GameManagerSingleton::GameState::MAIN);
}

void CanvasPicker::EndOfLevel() {
    // Only the canvases change here: when LoadScoreScene raises the event, it sets the SCORE state
    // and page itself afterwards.
    show(homeCanvas, false);
    show(GameCanvas, false);
    show(ScoreCanvas, true);
}

void CanvasPicker::ReloadLevelFromScore() {
    show(homeCanvas, false);
    show(GameCanvas, true);
    // The score canvas stays up until the fresh game scene is in; the hub's task hides it.
    if (GameManager_master* hub = gameManagerMaster.get()) {
        // Clears isGameOver at once; the hub's reload would otherwise leave it set until PlayGame
        // runs at the end of its task.
        hub->toggleValues(GameManagerSingleton::GameState::GAME);
        hub->ReloadLevelFromScore(ScoreCanvas.get());
    }
}

}  // namespace tess
