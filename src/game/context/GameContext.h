// The application manager as the rooms below the flow see it: the run's state, flags and last
// result, where each manager registers, and the few calls the board, the score and the adverts
// make. The flow's GameManagerSingleton is the one implementation; nothing here includes a room.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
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
class ProgressKeeper;
struct JsonPrefs;

class GameContext : public eng::Component {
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

    // The live application manager, the same object as GameManagerSingleton::instance: set when
    // it claims the run, empty once it is destroyed.
    static eng::Ref<GameContext> instance;

    bool isGameOver = false, isSettingsOn = false, isMenuOn = false, isPaused = false, isPurchasing = false,
         hasMusic = true, hasSound = true;
    int lastScore = 0, lastCoinAmount = 0;
    // Hints shown in the game under way, and after its end in the game just played (its score
    // screen says so). Set back to 0 when a board starts; never stored.
    int hintsTaken = 0;
    bool bonusBomb = false, bonusCross = false, bonusTNT = false, canReward = false, beatHigh = false;

    // Registered by each manager when its scene starts. The types are only named here: a room
    // that calls one of them includes that manager's header itself, so the directions between
    // the rooms stay the ones listed in docs/ARCHITECTURE.md.
    eng::Ref<UIManager> manager;
    eng::Ref<AudioManager> audioManager;
    eng::Ref<Preferences> preferences;
    eng::Ref<GameManager_master> master;
    eng::Ref<BannerAdd> ads;
    eng::Ref<ScoreScript> scoreManager;
    eng::Ref<JsonProbs> jsonProbs;
    eng::Ref<MyNotificationManager> notificationManager;
    eng::Ref<GameKeeper> keeper;  // the game in progress, kept between runs: one of the two below
    eng::Ref<GameKeeper> mainKeeper, dailyKeeper;  // the normal game's and the daily game's
    // The day of the daily game being played ("YYYY-MM-DD"); empty while the game is a normal one.
    std::string dailyDay;
    eng::Ref<ProgressKeeper> progress;  // the statistics, in the file of the game's additions

    GamePage currentPage = GamePage::NONE;
    GameState state = GameState::LOADING;

    // The saved record in memory. Before Preferences is registered it answers a scratch record.
    virtual JsonPrefs& getJsonPrefs() = 0;
    // The end of a game: the last result, the labels and the record's bookkeeping.
    virtual void setGameOverVars(int score, int highScore, eng::GameObject* funStar) = 0;
    virtual void dealWithNotifications(bool isOn) = 0;
    // The score screen, through the event hub; false when no hub has registered.
    virtual bool openScoreScreenFromGame() = 0;
};

}  // namespace tess
