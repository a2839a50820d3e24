// The score screen: the last score counting up, the total and the high score, and the rate link.
#include "game/score/ScoreScript.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "game/context/GameContext.h"
#include "game/prefs/JsonPrefs.h"

namespace tess {

void ScoreScript::onStart() {
    SingletonInstance = GameContext::instance;
    if (auto* app = SingletonInstance.get()) app->scoreManager = this;
}

void ScoreScript::onFrame() {
    if (!scoreCounter || scoreCounter->isFinished) return;
    int shown = scoreCounter->incrementCounter(eng::engine().time().deltaTime());
    if (score) score->text = std::to_string(shown);
}

void ScoreScript::RunSetup() {
    eng::engine().tweens().cancelAll(false);
    SetupTotals();
}

void ScoreScript::pulse(eng::Text* label, float outSeconds) {
    if (!label) return;
    eng::GameObject& go = label->gameObject();
    go.transform().localScale = eng::Vec3::one();
    eng::Ref<eng::GameObject> target = &go;
    eng::engine().tweens().scale(go, {1.2f, 1.2f, 0}, outSeconds).ease(eng::Ease::InOutBack).onComplete([target] {
        if (target) eng::engine().tweens().scale(*target, eng::Vec3::one(), 0.5f);
    });
}

void ScoreScript::SetupTotals() {
    GameContext* app = SingletonInstance ? SingletonInstance.get() : GameContext::instance.get();
    if (!app) {
        eng::engine().log().warning(
            "ScoreScript: no GameManagerSingleton; load the base scene before the score screen");
        return;
    }
    const JsonPrefs& prefs = app->getJsonPrefs();
    if (totalScore) totalScore->text = std::to_string(prefs.totalScore);
    pulse(totalScore.get(), 1.0f);
    if (highScore) highScore->text = std::to_string(prefs.highScore);
    if (app->beatHigh) pulse(highScore.get(), 1.2f);
    scoreCounter.emplace(0.0f, static_cast<float>(app->lastScore), 1.6f);
    // The frame in which the screen opens is drawn before the count's first step: it shows
    // where the count starts, not the number of the game before.
    if (score) score->text = std::to_string(scoreCounter->getCurrentValue());
}

void ScoreScript::RateUs() {
    const std::string url = std::string("market://details?id=") + TESSARINE_PACKAGE_ID;
    eng::Services* services = eng::engine().services();
    if (services && services->openUrl)
        services->openUrl(url);
    else
        eng::engine().backend().openUrl(url);
}

}  // namespace tess
