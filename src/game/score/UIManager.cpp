// The game screen's numbers and messages: score count-up, high score, pop-ups, praise, game over.
#include "game/score/UIManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/audio/AudioManager.h"
#include "game/context/GameContext.h"
#include "game/prefs/JsonPrefs.h"

namespace tess {

namespace {
// Runs the labels of the game screen: the score count-up, the "+n" pop-up, the praise words and
// the game-over sequence that ends in the score screen. onStart() fetches the manager singleton,
// through which the later methods reach the sounds, the saved record and the screen change.
// Count-up and pop-up each have a generation number; a new use raises it, and older tasks stop
// when they see that theirs is out of date. Labels may be unset, so they are tested before use,
// and tween callbacks hold references that they test when they run.
constexpr eng::Vec3 kHidden{0, 0, 0};

// Passes null through, so a missing label can go straight into show() or an `if`.
eng::GameObject* objectOf(const eng::Component* c) { return c ? &c->gameObject() : nullptr; }

void show(const eng::Component* c, bool on) {
    if (auto* go = objectOf(c)) go->setActive(on);
}

// Hides an element when a tween's completion runs, if it is still there.
auto hideLater(eng::Ref<eng::GameObject> go) {
    // Holds the reference by value and tests it when the tween ends, since the object may be
    // destroyed in between.
    return [go] {
        if (go) go->setActive(false);
    };
}

eng::ParticleSystem* particlesOf(eng::GameObject& go) { return go.getComponentInChildren<eng::ParticleSystem>(true); }
}  // namespace

void UIManager::onStart() {
    SingletonInstance = GameContext::instance;
    if (auto* app = SingletonInstance.get()) app->manager = this;

    eng::GameObject* top = &gameObject();
    while (top->parent()) top = top->parent();
    std::vector<eng::Button*> buttons;
    top->getComponentsInChildren<eng::Button>(buttons, true);
    for (eng::Button* b : buttons) buttonClicks_.push_back(b->onClick.listen([this] { TaskOnClick(); }));
}

// A label field added to the class needs its line here too. SingletonInstance is not in the list
// because onStart() fills it.
void UIManager::remapRefs(const eng::CloneMap& m) {
    scoreLabel.remap(m);
    highLabel.remap(m);
    gameOver.remap(m);
    fantastic.remap(m);
    awesome.remap(m);
    amazing.remap(m);
    scoreText.remap(m);
    gameOverText.remap(m);
    gameOverHi.remap(m);
    gameOverHiImage.remap(m);
    gameOverHiOverlay.remap(m);
    gameOverMessageHi.remap(m);
}

void UIManager::updateScore(int currentScore) {
    if (scoreLabel) scoreLabel->text = std::to_string(currentScore);
}

void UIManager::SetScoreLabel(int lastScore, int currentScore, bool withAnim, bool withLines) {
    // Any newer write to the label settles an older count still running.
    const std::uint64_t generation = ++countGeneration_;
    if (!withAnim || eng::engine().reducedMotion()) {
        updateScore(currentScore);
        return;
    }
    // No gain: infinite per-point wait, shown at once by the task's first step.
    double diff = currentScore > lastScore ? 0.4 / static_cast<double>(currentScore - lastScore)
                                           : std::numeric_limits<double>::infinity();
    startTask(scoringUpdate(lastScore, currentScore, diff, generation));
    if (withLines && scoreLabel)
        eng::engine()
            .tweens()
            .scale(scoreLabel->gameObject(), {1.2f, 1.3f, 1.2f}, 0.7f)
            .ease(eng::Ease::InCubic)
            .pingPong(2);
}

// Writes each value from lastScore up to currentScore, waiting `diff` seconds between them. The
// generation is compared again after every wait, before the label is touched, so two counts never
// write in turn.
eng::Task UIManager::scoringUpdate(int lastScore, int currentScore, double diff, std::uint64_t generation) {
    for (int i = lastScore;; ++i) {
        if (generation != countGeneration_) co_return;
        // Also catches a score that did not rise, before the wait below could be given the
        // infinite `diff`.
        if (i >= currentScore) {
            updateScore(currentScore);
            co_return;
        }
        updateScore(i);
        co_await eng::WaitSeconds{diff};
    }
}

void UIManager::SetHighLabel(int highScore, bool withAnim) {
    if (!withAnim) {
        if (highLabel) highLabel->text = std::to_string(highScore);
        return;
    }
    // The animated write comes 0.4 seconds later, the time over which the score's own count-up is
    // spread, and turns the label gold.
    startTask(fakeHighScoreUpdate(highScore));
}

eng::Task UIManager::fakeHighScoreUpdate(int highScore) {
    co_await eng::WaitSeconds{0.4};
    // Tested after the wait, because the label may have gone in the meantime.
    if (highLabel) {
        highLabel->text = std::to_string(highScore);
        highLabel->color = gold;
    }
}

void UIManager::SetScoreTextLabel(int increment, eng::Vec3 position) {
    if (!scoreText) return;
    eng::GameObject& label = scoreText->gameObject();
    // One pop-up label: a new pop-up takes it over, so the old one's shrink, drop and hide
    // must not land on the new one.
    eng::engine().tweens().cancel(label);
    const std::uint64_t generation = ++popUpGeneration_;

    label.setActive(true);
    scoreText->text = '+' + std::to_string(increment);
    label.transform().localScale = kHidden;
    label.transform().setPosition(position);

    eng::Ref<UIManager> self = this;
    eng::Ref<eng::GameObject> target = &label;
    if (eng::engine().reducedMotion()) {
        // Less motion: the points show where they were made, a moment, without flying.
        scoreText->color = eng::Color::white();
        label.transform().localScale = {1.6f, 1.6f, 1.6f};
        eng::engine().tweens().scale(label, kHidden, 0.1f).delay(0.5f).onComplete(hideLater(target));
        return;
    }
    eng::engine().tweens().sequenceAction([self, target, generation] {
        if (!self || !target || generation != self->popUpGeneration_) return;
        auto& tw = eng::engine().tweens();
        const float y0 = target->transform().position().y;
        tw.scale(*target, {2, 2, 2}, 0.5f).ease(eng::Ease::OutQuint);
        tw.moveY(*target, y0 + 120, 0.5f).ease(eng::Ease::OutCirc);
        self->startTask(self->popUpFade(generation));
        tw.scale(*target, kHidden, 0.2f).delay(0.6f).onComplete(hideLater(target));
        tw.moveY(*target, y0 - 130, 0.2f).delay(0.6f);
    });
}

// Raises the opacity with the elapsed time: 127 at 0.5 seconds and at most 178 when the loop ends
// at 0.7, so the text stays partly transparent.
eng::Task UIManager::popUpFade(std::uint64_t generation) {
    constexpr float kSeconds = 0.7f;
    for (float t = 0; t < kSeconds; t += eng::engine().time().deltaTime()) {
        if (generation != popUpGeneration_ || !scoreText) co_return;
        // Byte opacity, truncated, as the colour is blended per 8-bit channel.
        scoreText->color = eng::Color::bytes(255, 255, 255, static_cast<int>(255.0f * std::min(t, 1.0f)));
        co_await eng::WaitSeconds{0};
    }
}

void UIManager::SetFantasticLabel() {
    eng::Text* chosen = nullptr;
    switch (eng::engine().random().range(0, 3)) {
        case 0: chosen = fantastic.get(); break;
        case 1: chosen = amazing.get(); break;
        default: chosen = awesome.get(); break;
    }
    if (!chosen) return;
    eng::GameObject& go = chosen->gameObject();
    go.setActive(true);
    go.transform().localScale = kHidden;
    if (eng::engine().reducedMotion()) {
        // Less motion: the word grows in a blink and stays its moment, without the overshoot.
        eng::engine().tweens().scale(go, {1.3f, 1.3f, 1}, 0.15f).ease(eng::Ease::OutCirc);
        eng::engine().tweens().scale(go, {1.3f, 1.3f, 1}, 0.05f).delay(0.55f).onComplete(hideLater(&go));
        return;
    }
    eng::engine().tweens().scale(go, {1.3f, 1.3f, 1}, 0.8f).ease(eng::Ease::OutBack).onComplete(hideLater(&go));
}

void UIManager::SetGameOverLabel(bool beatHigh, int highScore, eng::GameObject* funStar) {
    show(gameOver.get(), true);
    show(gameOverText.get(), true);
    if (GameContext* app = SingletonInstance.get(); app && app->audioManager) app->audioManager->Play("over");
    if (!gameOverText) {
        // Without the message there is nothing to wait for; still hand over.
        if (beatHigh)
            runGameOverHigh(highScore, funStar);
        else
            goToScoreScreen();
        return;
    }
    eng::GameObject& text = gameOverText->gameObject();
    text.transform().localScale = kHidden;
    eng::Ref<UIManager> self = this;
    eng::Ref<eng::GameObject> star = funStar;
    eng::engine()
        .tweens()
        .scale(text, eng::Vec3::one(), 1.3f)
        .delay(1.0f)
        .ease(eng::Ease::OutBack)
        .onComplete([self, beatHigh, highScore, star] {
            if (!self) return;
            show(self->gameOver.get(), false);
            show(self->gameOverText.get(), false);
            if (beatHigh)
                self->runGameOverHigh(highScore, star);
            else
                self->goToScoreScreen();
        });
}

void UIManager::runGameOverHigh(int highScore, eng::Ref<eng::GameObject> funStar) {
    show(gameOverHiOverlay.get(), true);
    show(gameOverHi.get(), true);
    show(gameOverHiImage.get(), true);
    show(gameOverMessageHi.get(), true);
    // The overlay is not in this list: it appears at its own scale at once, while the other three
    // grow from nothing.
    for (eng::GameObject* go :
         {objectOf(gameOverHi.get()), objectOf(gameOverHiImage.get()), objectOf(gameOverMessageHi.get())})
        if (go) go->transform().localScale = kHidden;
    if (gameOverHi) gameOverHi->text = std::to_string(highScore);

    if (funStar) {
        funStar->setActive(true);
        if (auto* ps = particlesOf(*funStar)) ps->play();
    }

    auto& tw = eng::engine().tweens();
    if (auto* go = objectOf(gameOverHi.get())) tw.scale(*go, eng::Vec3::one(), 1.8f).ease(eng::Ease::OutCirc);
    if (auto* go = objectOf(gameOverHiImage.get()))
        tw.scale(*go, eng::Vec3::one(), 1.5f).delay(0.2f).ease(eng::Ease::OutBack);

    eng::Ref<UIManager> self = this;
    // Undoes what was shown above and opens the score screen, so it has to run on both branches at
    // the end.
    auto finish = [self, funStar] {
        if (!self) return;
        show(self->gameOverHiOverlay.get(), false);
        show(self->gameOverHi.get(), false);
        show(self->gameOverHiImage.get(), false);
        show(self->gameOverMessageHi.get(), false);
        if (funStar) {
            if (auto* ps = particlesOf(*funStar)) ps->stop();
            funStar->setActive(false);
        }
        self->goToScoreScreen();
    };
    // The message's tween ends last, at 0.5 + 1.9 = 2.4 seconds against 1.8 and 1.7 for the
    // others, so nothing is hidden while still growing. Anything made to run longer must move the
    // hand-over with it.
    if (auto* go = objectOf(gameOverMessageHi.get()))
        tw.scale(*go, eng::Vec3::one(), 1.9f).delay(0.5f).ease(eng::Ease::OutCirc).onComplete(finish);
    else
        finish();
}

void UIManager::goToScoreScreen() {
    GameContext* app = SingletonInstance.get();
    if (app && app->openScoreScreenFromGame()) return;
    eng::engine().log().warning("UIManager: no GameManager_master registered; the score screen cannot open");
}

void UIManager::clearAllLabels() {
    ++countGeneration_;
    updateScore(0);
    if (GameContext* app = SingletonInstance.get()) SetHighLabel(app->getJsonPrefs().highScore, false);
    eng::engine().tweens().cancelAll(false);
}

void UIManager::TaskOnClick() {
    if (GameContext* app = SingletonInstance.get(); app && app->audioManager) app->audioManager->Play("menu");
}

}  // namespace tess
