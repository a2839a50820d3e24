// The loading task: three additive loads, the bar, and the hand-over to the home screen.
#include "game/flow/Loading.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/SceneNames.h"

namespace tess {

void Loading::onStart() { startTask(loadAll()); }

float Loading::fill() const {
    const eng::Image* bar = progressBar.get();
    return bar ? bar->fillAmount : 0.0f;
}

void Loading::setFill(float f) {
    if (eng::Image* bar = progressBar.get()) bar->fillAmount = std::clamp(f, 0.0f, 1.0f);
}

eng::Task Loading::loadAll() {
    auto& scenes = eng::engine().scenes();
    gameObject().setActive(true);

    auto game = scenes.loadAdditive(kGameScene.path);
    while (!game->isDone) {
        setFill(game->progress / 3.0f);
        co_await eng::EndOfFrame{};
    }
    // The loading screen has been shown by now. The other two scenes are built as they are
    // asked for, at the end of this frame: waiting a frame for each would show the bar twice
    // more and hold the home screen back by two frames.
    struct BuiltAtOnce {
        eng::SceneManager& scenes;
        bool was;
        explicit BuiltAtOnce(eng::SceneManager& s) : scenes(s), was(s.immediateLoads()) { s.setImmediateLoads(true); }
        ~BuiltAtOnce() { scenes.setImmediateLoads(was); }
    } atOnce(scenes);
    // The later phases add a share of the running progress every frame, so the bar may fill
    // before the phase ends; the clamp keeps it within its range.
    auto score = scenes.loadAdditive(kScoreScene.path);
    while (!score->isDone) {
        setFill(fill() + score->progress / 3.0f);
        co_await eng::EndOfFrame{};
    }
    auto base = scenes.loadAdditive(kBaseScene.path);
    while (!base->isDone) {
        setFill(fill() + base->progress * 0.5f);
        co_await eng::EndOfFrame{};
    }

    setFill(1.0f);
    if (eng::Scene* b = scenes.find(kBaseScene.name)) scenes.setActiveScene(b);
    gameObject().setActive(false);

    GameManagerSingleton* app = GameManagerSingleton::instance.get();
    if (!app) {
        eng::engine().log().warning(std::string("Loading: no application manager after loading ") + kBaseScene.path +
                                    "; put GameManagerSingleton in the base scene.");
        co_return;
    }
    app->currentPage = GameManagerSingleton::GamePage::MAIN_SCREEN;
    app->state = GameManagerSingleton::GameState::MAIN;
    app->gameLoaded();
    if (app->hasMusic)
        if (AudioManager* audio = app->audioManager.get()) audio->PlayMusic();
}

}  // namespace tess
