// The score screen: the last score counting up, the total and the high score, and the rate link.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/score/ScoreCounter.h"

namespace tess {

class GameContext;

class ScoreScript : public eng::Cloneable<ScoreScript> {
public:
    eng::Ref<eng::Text> score, totalScore, highScore;  // set in the scene
    std::optional<ScoreCounter> scoreCounter;          // none until the screen is first set up
    eng::Ref<GameContext> SingletonInstance;

    // Registers as the application manager's scoreManager; needs GameContext::instance.
    void onStart() override;
    // Steps the count-up while the screen is shown.
    void onFrame() override;

    // Called each time the score screen opens: drops every running tween (no completions),
    // then fills the labels.
    void RunSetup();
    void SetupTotals();
    // Opens the game's store page.
    void RateUs();

    void remapRefs(const eng::CloneMap& m) override {
        score.remap(m);
        totalScore.remap(m);
        highScore.remap(m);
    }

private:
    void pulse(eng::Text* label, float outSeconds);
};

}  // namespace tess
