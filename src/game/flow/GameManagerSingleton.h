// The application manager: the run's state, page and flags, the end-of-game bookkeeping and the advert reports.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/services/Services.h"
#include "engine/tasks/Task.h"
#include "game/prefs/JsonPrefs.h"

namespace eng {
class GameObject;
class Image;
class Scene;
}  // namespace eng

namespace tess {

class UIManager;
class AudioManager;
class Preferences;
class GameManager_master;
class BannerAdd;
class ScoreScript;
class JsonProbs;
class MyNotificationManager;
class GameKeeper;

class GameManagerSingleton : public eng::Cloneable<GameManagerSingleton>, public eng::VideoAdListener {
public:
    enum class GameState : std::int32_t {
        LOADING = 0,
        INTRO = 1,
        MAIN = 2,
        PAUSED = 3,
        GAME = 4,
        AD = 5,
        HELP = 6,
        SETTINGS = 7,
        GAMEOVER = 8,
        MUSIC = 9,
        SOUND = 10,
        PURCHASE = 11,
        SCORE = 12
    };
    enum class GamePage : std::int32_t {
        NONE = 0,
        LOADING_SCREEN = 1,
        MAIN_SCREEN = 2,
        GAME_SCREEN = 3,
        SCORE_SCREEN = 4
    };

    GameManagerSingleton();
    ~GameManagerSingleton() override;

    static eng::Ref<GameManagerSingleton> instance;

    // Set in the scene; kept for the scene's sake only.
    eng::Ref<eng::GameObject> startingCanvas;
    eng::Ref<eng::Image> progressBar;

    bool isGameOver = false, isSettingsOn = false, isMenuOn = false, isPaused = false, isPurchasing = false,
         hasMusic = true, hasSound = true;
    int lastScore = 0, lastCoinAmount = 0;
    bool bonusBomb = false, bonusCross = false, bonusTNT = false, canReward = false, beatHigh = false;

    // Registered by each manager when its scene starts.
    eng::Ref<UIManager> manager;
    eng::Ref<AudioManager> audioManager;
    eng::Ref<Preferences> preferences;
    eng::Ref<GameManager_master> master;
    eng::Ref<BannerAdd> ads;
    eng::Ref<ScoreScript> scoreManager;
    eng::Ref<JsonProbs> jsonProbs;
    eng::Ref<MyNotificationManager> notificationManager;
    eng::Ref<GameKeeper> keeper;  // the game in progress, kept between runs

    std::string gameId;
    int level = 0;
    GamePage currentPage = GamePage::NONE;
    GameState state = GameState::LOADING;

    // Runs when the object is created: claims `instance` (or destroys a second copy's object)
    // and subscribes to active-scene changes.
    void onCreate() override;
    // Runs when the base scene starts: takes its Preferences, listens to the video adverts.
    void onStart() override;

    UIManager* getUIManager();
    AudioManager* getAudioManager();
    Preferences* getPreferences();
    // The saved record in memory. Before Preferences is registered it answers a scratch record.
    JsonPrefs& getJsonPrefs();

    void setGameOverVars(int score, int highScore, eng::GameObject* funStar);
    void dealWithNotifications(bool isOn);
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
