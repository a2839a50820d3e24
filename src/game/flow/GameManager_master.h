// The event hub: the game's twenty events, the flag operations and the moves between screens.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/flow/GameManagerSingleton.h"

namespace eng {
class GameObject;
}

namespace tess {

class GameManager_master : public eng::Cloneable<GameManager_master> {
public:
    // Values meant for GameManagerActionEvent; the event carries a plain int.
    enum class GameManagerAction : std::int32_t {
        ACTION_SETTINGS_ON = 0,
        ACTION_SETTINGS_OFF = 1,
        ACTION_PAUSE_ON = 2,
        ACTION_PAUSE_OFF = 3,
        ACTION_STORE_ON = 4,
        ACTION_STORE_OFF = 5
    };

    // Set in the scene: the cover shown while the game scene is replaced for a new game.
    eng::Ref<eng::GameObject> backgroundLayer;

    eng::Event<int> GameManagerActionEvent, PurchaseWithCoins, PurchaseWithCoinsOff, PurchaseWithCoinsAdd;
    eng::Event<> ToggleMusicEvent, ToggleSoundEvent, PauseOnEvent, PauseOffEvent, PlayLevelEvent, ContinueLevelEvent,
        EndOfLevelEvent, ReloadLevelEvent, GameOverEvent, QuitEvent, PlayFromScoreEvent, MenuOnEvent, MenuOffEvent,
        SettingsOnEvent, SettingsOffEvent, GamePurchaseEvent;

    eng::Ref<GameManagerSingleton> SingletonInstance;

    // Runs when the base scene starts: registers as the application manager's `master`.
    void onStart() override;

    // Raise operations, bound to the scenes' controls.
    void CallActionEvent(int action);
    void CallPurchaseWithCoins(int id);
    void CallPurchaseWithCoinsOff(int id);
    void CallPurchaseWithCoinsAdd(int id);
    void CallToggleMusic();
    void CallToggleSound();
    void CallPauseLevelEvent();
    void CallPauseOffLevelEvent();
    void CallPlayLevelToggle();
    void CallContinueLevelEvent();
    void CallEndOfLevelEvent();
    void CallReloadEventToggle();
    void CallGameOverToggle();
    void CallQuitToggle();
    void CallPlayFromScoreEvent();
    void CallEventPauseMenuOn();
    void CallEventPauseMenuOff();
    void CallEventSettingsMenuOn();
    void CallEventSettingsMenuOff();
    void CallEventPurchase();

    // Flag operations on the application manager.
    void SetValue(GameManagerSingleton::GameState element, bool value);
    bool setPauseInformation(bool state);
    bool toggleValues(GameManagerSingleton::GameState element);

    // Moves between screens.
    void PlayGame();
    void PauseGame();
    void UnPauseGame();
    void GoToMain();
    void ReloadLevel();
    void ReloadLevelFromScore(eng::GameObject* scoreCanvas);
    void GoToScoreScreen();
    // Today's daily game (the device's local date), or the daily game kept from an earlier day,
    // played on its own kept file and its own generator; the home screen's Daily button.
    void PlayDaily();
    // Back to the normal game: its kept file, and the generator as the daily game found it.
    void leaveDaily();
    void LoadScoreScene();
    void ChangeGameLanguage(int language);

    // Tool counts (0 cross, 1 bomb, 2 TNT).
    bool clickedAnItem(int item);
    void droppedAnItem(int item);
    void MoveExtraItem(int item);

    void remapRefs(const eng::CloneMap& m) override { backgroundLayer.remap(m); }

private:
    GameManagerSingleton* app();
    // The generator of the normal games while a daily game is played.
    eng::Random::State normalRandom_;
    eng::Task goToMainTask();
    eng::Task reloadLevelTask();
    eng::Task reloadLevelFromScoreTask(eng::Ref<eng::GameObject> scoreCanvas);
};

}  // namespace tess
