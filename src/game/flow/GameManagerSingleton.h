// The application manager: the run's state, page and flags, the end-of-game bookkeeping and the advert reports.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/services/Services.h"
#include "engine/tasks/Task.h"
#include "game/context/GameContext.h"
#include "game/prefs/JsonPrefs.h"

namespace eng {
class GameObject;
class Image;
class Scene;
}  // namespace eng

namespace tess {

class GameManagerSingleton : public eng::Cloneable<GameManagerSingleton, GameContext>, public eng::VideoAdListener {
public:
    GameManagerSingleton();
    ~GameManagerSingleton() override;

    static eng::Ref<GameManagerSingleton> instance;

    // Set in the scene; kept for the scene's sake only.
    eng::Ref<eng::GameObject> startingCanvas;
    eng::Ref<eng::Image> progressBar;

    std::string gameId;
    int level = 0;

    // Runs when the object is created: claims `instance` (or destroys a second copy's object)
    // and subscribes to active-scene changes.
    void onCreate() override;
    // Runs when the base scene starts: takes its Preferences, listens to the video adverts.
    void onStart() override;

    UIManager* getUIManager();
    AudioManager* getAudioManager();
    Preferences* getPreferences();
    // The saved record in memory. Before Preferences is registered it answers a scratch record.
    JsonPrefs& getJsonPrefs() override;

    void setGameOverVars(int score, int highScore, eng::GameObject* funStar) override;
    void dealWithNotifications(bool isOn) override;
    bool openScoreScreenFromGame() override;
    void gameLoaded();
    int calculateTotalCoins(int score);
    void AddGold(int quantity);
    void AddObject(int obj);
    void ChangedActiveScene(eng::Scene* current, eng::Scene* next);

    void OnVideoAdReady(const std::string& placementId) override;
    void OnVideoAdStarted(const std::string& placementId) override;
    void OnVideoAdFinished(const std::string& placementId, int result) override;
    void OnVideoAdError(const std::string& message) override;

private:
    eng::Task finishFirstFrame();
    void openScoreScreen();
    eng::Subscription activeSceneChanged_;
    // Answered by getJsonPrefs() before Preferences has registered, so callers never hold a dangling record.
    JsonPrefs scratchPrefs_;
};

}  // namespace tess
