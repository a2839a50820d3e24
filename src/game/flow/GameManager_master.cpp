// The event hub: raise operations, the application manager's flags and the moves between the screens.
#include "game/flow/GameManager_master.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputBlock.h"
#include "game/ads/BannerAdd.h"
#include "game/audio/AudioManager.h"
#include "game/flow/SceneNames.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/Preferences.h"
#include "game/progress/DailyGame.h"
#include "game/progress/ProgressKeeper.h"
#include "game/score/ScoreScript.h"
#include "game/score/UIManager.h"

namespace tess {

using GameState = GameManagerSingleton::GameState;
using GamePage = GameManagerSingleton::GamePage;

namespace {

// Gives null when the scene is not loaded; the callers use that as their test for it.
eng::Scene* loadedScene(const char* name) { return eng::engine().scenes().find(name); }

void clearLabels(GameManagerSingleton* app) {
    if (app)
        if (UIManager* ui = app->manager.get()) ui->clearAllLabels();
}

void makeBaseActive() {
    if (eng::Scene* base = loadedScene(kBaseScene.name)) eng::engine().scenes().setActiveScene(base);
}

void setActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (eng::GameObject* g = go.get()) g->setActive(active);
}

// The board of the game left stops first: its scene goes only at the end of the frame, and
// until then it would go on with its frame step, dealing a hand the pause held back and keeping
// the game again.
void stopBoard() {
    if (eng::Scene* game = loadedScene(kGameScene.name))
        if (eng::GameObject* root = game->firstRoot()) root->setActive(false);
}

// Restart leaves the game for good (the player said yes to that): the next game is a new one.
void leaveGame(GameManagerSingleton& app) {
    stopBoard();
    if (GameKeeper* keeper = app.keeper.get()) keeper->forget();
}

}  // namespace

void GameManager_master::onStart() {
    // A second copy of the base scene is destroying itself; its hub must not take over.
    if (gameObject().destroyed()) return;
    SingletonInstance = GameManagerSingleton::instance;
    // Registering as `master` is what lets the manager's openScoreScreen call back into
    // LoadScoreScene.
    if (GameManagerSingleton* a = SingletonInstance.get()) a->master = this;
}

GameManagerSingleton* GameManager_master::app() {
    // The cached reference is empty until onStart has run, so the global instance serves as the
    // fallback. The result can still be null, and the callers check for that.
    if (GameManagerSingleton* a = SingletonInstance.get()) return a;
    return GameManagerSingleton::instance.get();
}

// This method and the nineteen below raise one event each and change no state themselves; the
// effect comes from the listeners, such as CanvasPicker for play, quit, end of level and play
// again.
void GameManager_master::CallActionEvent(int action) { GameManagerActionEvent.raise(action); }
void GameManager_master::CallPurchaseWithCoins(int id) { PurchaseWithCoins.raise(id); }
void GameManager_master::CallPurchaseWithCoinsOff(int id) { PurchaseWithCoinsOff.raise(id); }
void GameManager_master::CallPurchaseWithCoinsAdd(int id) { PurchaseWithCoinsAdd.raise(id); }
void GameManager_master::CallToggleMusic() { ToggleMusicEvent.raise(); }
void GameManager_master::CallToggleSound() { ToggleSoundEvent.raise(); }
void GameManager_master::CallPauseLevelEvent() { PauseOnEvent.raise(); }
void GameManager_master::CallPauseOffLevelEvent() { PauseOffEvent.raise(); }
void GameManager_master::CallPlayLevelToggle() { PlayLevelEvent.raise(); }
void GameManager_master::CallContinueLevelEvent() { ContinueLevelEvent.raise(); }
void GameManager_master::CallEndOfLevelEvent() { EndOfLevelEvent.raise(); }
void GameManager_master::CallReloadEventToggle() { ReloadLevelEvent.raise(); }
void GameManager_master::CallGameOverToggle() { GameOverEvent.raise(); }
void GameManager_master::CallQuitToggle() { QuitEvent.raise(); }
void GameManager_master::CallPlayFromScoreEvent() { PlayFromScoreEvent.raise(); }
void GameManager_master::CallEventPauseMenuOn() { MenuOnEvent.raise(); }
void GameManager_master::CallEventPauseMenuOff() { MenuOffEvent.raise(); }
void GameManager_master::CallEventSettingsMenuOn() { SettingsOnEvent.raise(); }
void GameManager_master::CallEventSettingsMenuOff() { SettingsOffEvent.raise(); }
void GameManager_master::CallEventPurchase() { GamePurchaseEvent.raise(); }

void GameManager_master::SetValue(GameState element, bool value) {
    GameManagerSingleton* a = app();
    if (!a) return;
    switch (element) {
        case GameState::PAUSED: a->isPaused = value; break;
        case GameState::SETTINGS: a->isSettingsOn = value; break;
        case GameState::PURCHASE: a->isPurchasing = value; break;
        // Other elements have no flag here, and returning skips the recalculation of `state` as
        // well.
        default: return;
    }
    // `state` is worked out from the flags and the page, not from the argument: closing the
    // settings while isPaused is set still leaves PAUSED.
    setPauseInformation(value);
}

bool GameManager_master::setPauseInformation(bool state) {
    GameManagerSingleton* a = app();
    if (!a) return state;
    // Pause wins over the page. Once it is lifted, the page decides which state to return to; on
    // the score screen or with page NONE, `state` keeps its value.
    if (a->isPaused)
        a->state = GameState::PAUSED;
    else if (a->currentPage == GamePage::GAME_SCREEN) {
        // After the game has ended, GAMEOVER or AD must survive a flag change, so GAME is restored
        // only while the game is running.
        if (!a->isGameOver) a->state = GameState::GAME;
    } else if (a->currentPage == GamePage::MAIN_SCREEN)
        a->state = GameState::MAIN;
    return state;
}

bool GameManager_master::toggleValues(GameState element) {
    GameManagerSingleton* a = app();
    if (!a) return false;
    // MAIN, GAME and GAMEOVER are set outright, so repeating the call is harmless; only MUSIC and
    // SOUND flip. The result is the new flag for those two, the new isGameOver for GAME and
    // GAMEOVER, true for MAIN, and false for elements not handled.
    switch (element) {
        case GameState::MAIN: a->state = GameState::MAIN; return true;
        case GameState::GAME:
            a->isGameOver = false;
            a->state = GameState::GAME;
            return a->isGameOver;
        case GameState::GAMEOVER:
            a->isGameOver = true;
            a->state = GameState::GAMEOVER;
            return true;
        case GameState::MUSIC: a->hasMusic = !a->hasMusic; return a->hasMusic;
        case GameState::SOUND: a->hasSound = !a->hasSound; return a->hasSound;
        default: return false;
    }
}

void GameManager_master::PlayGame() {
    GameManagerSingleton* a = app();
    if (!a) return;
    // Leaves `state` to the callers: PlayLevel, ReloadLevel and ReloadLevelFromScore have set GAME
    // by the time this runs.
    a->isGameOver = a->isPaused = a->isSettingsOn = a->isMenuOn = a->isPurchasing = false;
    UnPauseGame();
    auto& scenes = eng::engine().scenes();
    if (eng::Scene* game = loadedScene(kGameScene.name)) {
        // The game scene sits loaded beside the base scene, so starting a game means making it
        // active and showing its root, with no loading here.
        scenes.setActiveScene(game);
        if (eng::GameObject* root = scenes.activeScene()->firstRoot()) root->setActive(true);
    } else {
        eng::engine().log().warning("PlayGame: the scene GameScene is not loaded; the board stays hidden until it is.");
    }
    clearLabels(a);
    // Set even when the game scene was missing, so from here setPauseInformation treats the game
    // screen as current.
    a->currentPage = GamePage::GAME_SCREEN;
}

void GameManager_master::PauseGame() {
    GameManagerSingleton* a = app();
    if (!a) return;
    // Sets the flag and stops the music but leaves `state` as it is; SetValue with PAUSED is the
    // operation that updates both flag and state.
    a->isPaused = true;
    if (a->hasMusic)
        if (AudioManager* audio = a->audioManager.get()) audio->StopMusic();
}

void GameManager_master::UnPauseGame() {
    GameManagerSingleton* a = app();
    if (!a) return;
    a->isPaused = false;
    // Music the player has switched off stays off when the pause ends.
    if (a->hasMusic)
        if (AudioManager* audio = a->audioManager.get()) audio->PlayMusic();
}

void GameManager_master::GoToMain() {
    if (GameManagerSingleton* a = app()) {
        a->isGameOver = true;
        a->isPaused = a->isSettingsOn = a->isMenuOn = a->isPurchasing = false;
        // Home keeps the game, as closing the window does: it is kept after every move, and the
        // home screen offers Continue.
        stopBoard();
        leaveDaily();
        // The home screen is up from now on; the flags say so while the board is rebuilt.
        a->state = GameState::MAIN;
        a->currentPage = GamePage::MAIN_SCREEN;
    }
    startTask(goToMainTask());
}

void GameManager_master::ReloadLevel() {
    if (GameManagerSingleton* a = app()) {
        // A game ended by Restart was played: the statistics count it.
        if (ProgressKeeper* progress = a->progress.get()) progress->endGame();
        // A daily game restarted is today's again.
        if (!a->dailyDay.empty()) {
            a->dailyDay = ProgressKeeper::today();
            eng::engine().random().setSeed(DailyGame::seedOf(a->dailyDay));
        }
        a->isPaused = a->isMenuOn = a->isSettingsOn = a->isPurchasing = false;
        a->currentPage = GamePage::GAME_SCREEN;
        a->state = GameState::GAME;
        leaveGame(*a);
    }
    startTask(reloadLevelTask());
}

void GameManager_master::ReloadLevelFromScore(eng::GameObject* scoreCanvas) {
    // Play again after a daily game plays a normal one; the Daily button plays the daily again.
    leaveDaily();
    if (GameManagerSingleton* a = app()) {
        a->isPaused = a->isMenuOn = a->isSettingsOn = a->isPurchasing = false;
        a->currentPage = GamePage::GAME_SCREEN;
        a->state = GameState::GAME;
    }
    UnPauseGame();
    startTask(reloadLevelFromScoreTask(eng::Ref<eng::GameObject>(scoreCanvas)));
}

void GameManager_master::PlayDaily() {
    GameManagerSingleton* a = app();
    GameKeeper* daily = a ? a->dailyKeeper.get() : nullptr;
    if (!daily || !a->dailyDay.empty()) return;
    normalRandom_ = eng::engine().random().state();
    a->keeper = daily;
    // A daily game begun on an earlier day goes on as that day's (its generator comes back
    // with it); otherwise today's begins. One of an earlier day in which no block went down
    // (dealt after a restart, say) was never played: today's takes its place.
    const std::string today = ProgressKeeper::today();
    const KeptGame* kept = daily->game();
    if (kept && kept->day != today && kept->blocks == 0) {
        daily->forget();
        kept = nullptr;
    }
    a->dailyDay = kept && !kept->day.empty() ? kept->day : today;
    if (!kept) eng::engine().random().setSeed(DailyGame::seedOf(a->dailyDay));
    CallPlayLevelToggle();
}

void GameManager_master::leaveDaily() {
    GameManagerSingleton* a = app();
    if (!a || a->dailyDay.empty()) return;
    a->dailyDay.clear();
    a->keeper = a->mainKeeper;
    eng::engine().random().setState(normalRandom_);
}

void GameManager_master::GoToScoreScreen() {
    GameManagerSingleton* a = app();
    if (!a) return;
    a->isGameOver = true;
    a->isPaused = a->isSettingsOn = a->isMenuOn = a->isPurchasing = false;
    // AD lasts until an advert report arrives: OnVideoAdFinished or OnVideoAdError runs
    // openScoreScreen, which calls LoadScoreScene, and that sets SCORE.
    a->state = GameState::AD;
    if (BannerAdd* ads = a->ads.get()) {
        ads->ShowVideoAd();
    } else {
        // Without the advert component no report would ever come and the game would stay stuck.
        eng::engine().log().warning(
            "GoToScoreScreen: no advert component registered; opening the score screen directly.");
        // Using the error report keeps a single route to the score screen, including the restart
        // of the music.
        a->OnVideoAdError("no advert component");
    }
}

void GameManager_master::LoadScoreScene() {
    auto& scenes = eng::engine().scenes();
    if (eng::Scene* active = scenes.activeScene())
        if (eng::GameObject* root = active->firstRoot()) root->setActive(false);
    // The handlers still see the game scene as the active one.
    EndOfLevelEvent.raise();
    // If the score scene is not loaded, the scene switch is skipped, yet the state and page below
    // still move on to SCORE.
    if (eng::Scene* score = loadedScene(kScoreScene.name)) {
        scenes.setActiveScene(score);
        if (eng::GameObject* root = score->firstRoot()) root->setActive(true);
    }
    GameManagerSingleton* a = app();
    if (!a) return;
    // Runs after the score scene's root has been switched on, and before `state` and the page say
    // SCORE.
    if (ScoreScript* s = a->scoreManager.get()) s->RunSetup();
    a->state = GameState::SCORE;
    a->currentPage = GamePage::SCORE_SCREEN;
}

void GameManager_master::ChangeGameLanguage(int /*language*/) {}

bool GameManager_master::clickedAnItem(int item) {
    GameManagerSingleton* a = app();
    if (!a) return false;
    const JsonPrefs& r = a->getJsonPrefs();
    switch (item) {
        // Only reads the count: one cross left answers true, none answers false. Taking the item
        // is left to droppedAnItem.
        case 0: return r.totalCross > 0;
        case 1: return r.totalBombs > 0;
        case 2: return r.totalTNT > 0;
        default: return false;
    }
}

void GameManager_master::droppedAnItem(int item) {
    GameManagerSingleton* a = app();
    if (!a) return;
    JsonPrefs& r = a->getJsonPrefs();
    switch (item) {
        case 0: r.totalCross = JsonPrefs::addSaturating(r.totalCross, -1); break;
        case 1: r.totalBombs = JsonPrefs::addSaturating(r.totalBombs, -1); break;
        case 2: r.totalTNT = JsonPrefs::addSaturating(r.totalTNT, -1); break;
        default: break;
    }
    if (Preferences* p = a->preferences.get()) p->saveValues();
}

void GameManager_master::MoveExtraItem(int item) { (void)clickedAnItem(item); }

// Each wait below ends at the end of a frame; conditions are tested once before the first wait,
// so work that is already done goes straight on. While a task rebuilds the game scene it holds
// the input back, so that no tap lands between the screen it left and the one it brings up.

eng::Task GameManager_master::goToMainTask() {
    // As a local of the coroutine, the block lives across each co_await and ends with the task,
    // the early co_return included.
    eng::InputBlock hold(eng::engine());
    clearLabels(app());
    // With no game scene there is no board to replace, so the task goes straight home and loads
    // nothing.
    if (!loadedScene(kGameScene.name)) {
        UnPauseGame();
        makeBaseActive();
        if (GameManagerSingleton* a = app()) {
            a->state = GameState::MAIN;
            a->currentPage = GamePage::MAIN_SCREEN;
        }
        co_return;
    }
    // The unload has to finish before the load starts; otherwise two scenes of the same name could
    // be present and a lookup by name could find the old one.
    auto unload = eng::engine().scenes().unload(kGameScene.name);
    while (!unload->isDone) co_await eng::EndOfFrame{};
    auto load = eng::engine().scenes().loadAdditive(kGameScene.path);
    while (!load->isDone) co_await eng::EndOfFrame{};
    if (GameManagerSingleton* a = app()) a->isGameOver = false;
    UnPauseGame();
    // The fresh game scene stays loaded behind the home screen while the base scene is the active
    // one, so the next PlayGame finds it ready.
    makeBaseActive();
    // The manager is looked up again after the waits, and the values are repeated because other
    // calls may have changed them since GoToMain set them.
    if (GameManagerSingleton* a = app()) {
        a->state = GameState::MAIN;
        a->currentPage = GamePage::MAIN_SCREEN;
    }
}

eng::Task GameManager_master::reloadLevelTask() {
    eng::InputBlock hold(eng::engine());
    // Covers the frames between the old board's unloading and the new one's first frame.
    setActive(backgroundLayer, true);
    clearLabels(app());
    // A missing game scene only skips the unload; unlike goToMainTask, this task loads one
    // regardless.
    if (loadedScene(kGameScene.name)) {
        auto unload = eng::engine().scenes().unload(kGameScene.name);
        while (!unload->isDone) co_await eng::EndOfFrame{};
    }
    auto load = eng::engine().scenes().loadAdditive(kGameScene.path);
    // One more frame after the load is first seen done, so the fresh board has had a frame.
    for (;;) {
        // Sampled before the wait, so a load first seen done at one check still gets the wait that
        // follows it. Even a load that is done at once costs one frame.
        const bool done = load->isDone;
        co_await eng::EndOfFrame{};
        if (done) break;
    }
    setActive(backgroundLayer, false);
    UnPauseGame();
    // Must come after the load, since PlayGame looks the scene up by name and can only show a
    // board that is there.
    PlayGame();
}

eng::Task GameManager_master::reloadLevelFromScoreTask(eng::Ref<eng::GameObject> scoreCanvas) {
    eng::InputBlock hold(eng::engine());
    setActive(backgroundLayer, true);
    clearLabels(app());
    if (loadedScene(kGameScene.name)) {
        auto unload = eng::engine().scenes().unload(kGameScene.name);
        while (!unload->isDone) co_await eng::EndOfFrame{};
    }
    // Goes on as soon as the load is done, without the additional frame that reloadLevelTask
    // waits.
    auto load = eng::engine().scenes().loadAdditive(kGameScene.path);
    while (!load->isDone) co_await eng::EndOfFrame{};
    // Until now the score canvas has been left up over the change of scenes; a canvas that has
    // gone in the meantime is skipped.
    setActive(scoreCanvas, false);
    setActive(backgroundLayer, false);
    UnPauseGame();
    PlayGame();
}

}  // namespace tess
