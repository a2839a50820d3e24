// The game screen's numbers and messages: score count-up, high score, pop-ups, praise, game over.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
class GameObject;
}

namespace tess {

class GameContext;

class UIManager : public eng::Cloneable<UIManager> {
public:
    // Set in the scene. The pop-up, the praise words and both sequences' elements start hidden.
    eng::Ref<eng::Text> scoreLabel, highLabel;
    eng::Ref<eng::Image> gameOver;
    eng::Ref<eng::Text> fantastic, awesome, amazing, scoreText, gameOverText, gameOverHi;
    eng::Ref<eng::Image> gameOverHiImage, gameOverHiOverlay;
    eng::Ref<eng::Text> gameOverMessageHi;
    eng::Ref<GameContext> SingletonInstance;

    static constexpr eng::Color gold = eng::Color::bytes(255, 199, 51, 255);

    // Registers as the application manager's manager, then hooks the click sound on every
    // button of this scene, hidden ones included. Needs GameContext::instance.
    void onStart() override;

    void SetScoreLabel(int lastScore, int currentScore, bool withAnim, bool withLines);
    void SetHighLabel(int highScore, bool withAnim);
    void updateScore(int currentScore);
    // `position` is a screen point (pixels).
    void SetScoreTextLabel(int increment, eng::Vec3 position);
    void SetFantasticLabel();
    // Ends in GameManager_master::GoToScoreScreen(), after the new-high-score sequence if any.
    void SetGameOverLabel(bool beatHigh, int highScore, eng::GameObject* funStar);
    void clearAllLabels();
    void TaskOnClick();

    void remapRefs(const eng::CloneMap& m) override;

private:
    eng::Task scoringUpdate(int lastScore, int currentScore, double diff, std::uint64_t generation);
    eng::Task fakeHighScoreUpdate(int highScore);
    eng::Task popUpFade(std::uint64_t generation);
    void runGameOverHigh(int highScore, eng::Ref<eng::GameObject> funStar);
    void goToScoreScreen();

    // A newer count makes older ones stop writing the label.
    std::uint64_t countGeneration_ = 0;
    std::uint64_t popUpGeneration_ = 0;
    std::vector<eng::Subscription> buttonClicks_;  // the click sound, for as long as this manager lives
};

}  // namespace tess
