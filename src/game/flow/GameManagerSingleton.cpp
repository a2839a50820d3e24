// The application manager: single instance, registration, end-of-game bookkeeping, coins and the advert reports.
#include "game/flow/GameManagerSingleton.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ads/MyNotificationManager.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager_master.h"
#include "game/flow/SceneNames.h"
#include "game/prefs/Preferences.h"
#include "game/score/UIManager.h"

namespace tess {

eng::Ref<GameManagerSingleton> GameManagerSingleton::instance;

GameManagerSingleton::GameManagerSingleton() : gameId(TESSARINE_VIDEO_GAME_ID) {}

GameManagerSingleton::~GameManagerSingleton() = default;

void GameManagerSingleton::onCreate() {
    if (!instance) {
        instance = this;
        GameContext::instance = this;
    } else if (instance.get() != this) {
        // The first manager keeps the run; this copy goes, and must not leave a handler behind.
        gameObject().destroy();
        return;
    }
    activeSceneChanged_ = eng::engine().scenes().activeSceneChanged.listen(
        [this](eng::Scene* current, eng::Scene* next) { ChangedActiveScene(current, next); });
}

void GameManagerSingleton::onStart() {
    // A second copy that still gets this call must not take over the video listener or restart the
    // loading state.
    if (instance.get() != this) return;
    if (auto* p = gameObject().getComponent<Preferences>()) preferences = p;
    currentPage = GamePage::NONE;
    state = GameState::LOADING;
    if (eng::Services* s = eng::engine().services(); s && s->video)
        s->video->setListener(eng::Ref<eng::Object>(static_cast<eng::Object*>(this)), this);
    startTask(finishFirstFrame());
}

eng::Task GameManagerSingleton::finishFirstFrame() {
    // Page NONE and state LOADING last until the frame ends; then both are overwritten with the
    // home screen's values, whatever was set in between.
    co_await eng::EndOfFrame{};
    currentPage = GamePage::MAIN_SCREEN;
    state = GameState::MAIN;
}

UIManager* GameManagerSingleton::getUIManager() { return manager.get(); }
AudioManager* GameManagerSingleton::getAudioManager() { return audioManager.get(); }
Preferences* GameManagerSingleton::getPreferences() { return preferences.get(); }

JsonPrefs& GameManagerSingleton::getJsonPrefs() {
    // Changes to the scratch record stay in this object: setGameOverVars and AddObject save only
    // through a registered Preferences.
    if (Preferences* p = preferences.get()) return p->jsonPrefs;
    return scratchPrefs_;
}

void GameManagerSingleton::setGameOverVars(int score, int highScore, eng::GameObject* funStar) {
    lastScore = score;
    isGameOver = true;
    // Expects highScore to include this game already: 500 against 500 counts as a new high, 400
    // against 500 does not. Equalling an older high score counts too.
    beatHigh = score == highScore;
    if (UIManager* ui = manager.get()) ui->SetGameOverLabel(beatHigh, highScore, funStar);

    JsonPrefs& record = getJsonPrefs();
    // Tested before the counter goes up. With a reward interval of 3, the games that find
    // timesPlayed at 0, 3 and 6 qualify, which are the first, fourth and seventh. An interval of 0
    // makes fmod give NaN, which equals nothing, so canReward is false.
    canReward = std::fmod(record.timesPlayed, record.timesPlayedForVideoReward) == 0.0f;
    record.timesPlayed += 1.0f;
    record.highScore = highScore;
    record.totalScore = JsonPrefs::addSaturating(record.totalScore, score);
    record.level = 0;
    if (Preferences* p = preferences.get()) p->saveValues();
}

bool GameManagerSingleton::openScoreScreenFromGame() {
    GameManager_master* hub = master.get();
    if (!hub) return false;
    hub->GoToScoreScreen();
    return true;
}

void GameManagerSingleton::dealWithNotifications(bool isOn) {
    MyNotificationManager* reminders = notificationManager.get();
    if (!reminders) return;
    // Old reminders go first, so a repeated call does not pile new ones on top of them.
    reminders->cancelAll();
    Preferences* p = preferences.get();
    // Without Preferences the setting counts as on. Either a stored 1 or isOn is enough to create
    // the reminders again; they stay cancelled only when both say no.
    const int wanted = p ? p->getNotifications() : 1;
    if (wanted == 1 || isOn) reminders->createAll();
}

void GameManagerSingleton::gameLoaded() {
    if (eng::Services* s = eng::engine().services(); s && s->video) s->video->initialize(gameId, false);
}

int GameManagerSingleton::calculateTotalCoins(int score) {
    const JsonPrefs& r = getJsonPrefs();
    // Each limit belongs to the lower band, and the limits must rise for every band to be
    // reachable. With limits 100, 200 and 300, a score of 100 earns lessCoinAmount, 101 earns
    // lessScoreCoins and 301 earns majorCoinValue.
    if (score <= r.scoreForLessCoins) return r.lessCoinAmount;
    if (score <= r.scoreForSomeCoins) return r.lessScoreCoins;
    if (score <= r.scoreForMajorCoins) return r.someCoinValue;
    return r.majorCoinValue;
}

void GameManagerSingleton::AddGold(int quantity) {
    // Changes the record in memory only; unlike AddObject it does not save, so the new total
    // reaches storage with a later saveValues.
    JsonPrefs& r = getJsonPrefs();
    r.totalCoins = JsonPrefs::addSaturating(r.totalCoins, quantity);
}

void GameManagerSingleton::AddObject(int obj) {
    JsonPrefs& r = getJsonPrefs();
    switch (obj) {
        case 0:
            r.totalCross = JsonPrefs::addSaturating(r.totalCross, 1);
            // The price is widened before it is negated, because negating the smallest int would
            // overflow.
            r.totalCoins = JsonPrefs::addSaturating(r.totalCoins, -static_cast<long long>(r.coinCross));
            break;
        case 1:
            r.totalBombs = JsonPrefs::addSaturating(r.totalBombs, 1);
            r.totalCoins = JsonPrefs::addSaturating(r.totalCoins, -static_cast<long long>(r.coinBomb));
            break;
        case 2:
            r.totalTNT = JsonPrefs::addSaturating(r.totalTNT, 1);
            r.totalCoins = JsonPrefs::addSaturating(r.totalCoins, -static_cast<long long>(r.coinTNT));
            break;
        // An unknown code changes no count and no coins, but the save below still runs.
        default: break;
    }
    if (Preferences* p = preferences.get()) p->saveValues();
}

void GameManagerSingleton::ChangedActiveScene(eng::Scene* current, eng::Scene* /*next*/) {
    // Only the score scene is hidden here; LoadScoreScene switches its root on again at the next
    // game's end.
    if (!current || current->name() != kScoreScene.name) return;
    if (eng::GameObject* root = current->firstRoot()) root->setActive(false);
}

void GameManagerSingleton::OnVideoAdReady(const std::string&) {}
void GameManagerSingleton::OnVideoAdStarted(const std::string&) {}

void GameManagerSingleton::OnVideoAdFinished(const std::string& placementId, int /*result*/) {
    // A rewarded video does not end a game, so its finish must not move the player to the score
    // screen.
    if (placementId == "rewardedVideo") return;
    openScoreScreen();
}

// A failed advert leads on just like a finished one, or the game would stay in the AD state.
// GoToScoreScreen also calls this when there is no advert component.
void GameManagerSingleton::OnVideoAdError(const std::string& /*message*/) { openScoreScreen(); }

void GameManagerSingleton::openScoreScreen() {
    if (GameManager_master* hub = master.get()) hub->LoadScoreScene();
    if (hasMusic)
        if (AudioManager* audio = audioManager.get()) audio->PlayMusic();
}

}  // namespace tess
