// The game screen's score display: count-ups, pulse, gold high label, pop-up, praise, game over,
// and the click sound on the screen's buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/prefs/JsonPrefs.h"
#include "game/score/AppWorld.h"
#include "game/score/UIManager.h"

namespace {

using tesstest::AppWorld;

// The base scene plus a game screen holding the labels, two buttons (one hidden) and the manager.
struct GameScreen : AppWorld {
    tess::UIManager* ui = nullptr;
    eng::Button* shownButton = nullptr;
    eng::Button* hiddenButton = nullptr;
    eng::Button* foreignButton = nullptr;
    eng::GameObject* star = nullptr;

    GameScreen() {
        loadBase();
        load("GameScene", [this](eng::Scene& s) {
            auto& canvas = s.createRoot("GameCanvas");
            // Adds a label under the canvas and returns the component, which the manager's fields
            // then point to. Labels that a test expects to appear start hidden.
            auto text = [&](const char* name, bool shown) -> eng::Text* {
                auto& go = canvas.addChild(name);
                go.setActive(shown);
                return &go.addComponent<eng::Text>("", 60.0f);
            };
            auto image = [&](const char* name) -> eng::Image* {
                auto& go = canvas.addChild(name);
                go.setActive(false);
                return &go.addComponent<eng::Image>();
            };
            auto& manager = canvas.addChild("Manager");
            ui = &manager.addComponent<tess::UIManager>();
            ui->scoreLabel = text("ScoreLabel", true);
            ui->highLabel = text("HighLabel", true);
            ui->gameOver = image("GameOver");
            ui->fantastic = text("Fantastic", false);
            ui->awesome = text("Awesome", false);
            ui->amazing = text("Amazing", false);
            ui->scoreText = text("ScoreText", false);
            ui->gameOverText = text("GameOverText", false);
            ui->gameOverHi = text("GameOverHi", false);
            ui->gameOverHiImage = image("GameOverHiImage");
            ui->gameOverHiOverlay = image("GameOverHiOverlay");
            ui->gameOverMessageHi = text("GameOverMessageHi", false);
            shownButton = &canvas.addChild("PauseButton").addComponent<eng::Button>();
            auto& panel = canvas.addChild("PausePanel");
            panel.setActive(false);
            // Its parent panel is inactive, so the manager has to look through inactive objects as
            // well to find this button.
            hiddenButton = &panel.addChild("ResumeButton").addComponent<eng::Button>();
            auto& other = s.createRoot("Other");
            foreignButton = &other.addComponent<eng::Button>();
            star = &s.createRoot("FunStar");
            // The star starts hidden and does not play by itself when shown, so a playing star was
            // started by the game over sequence.
            star->addComponent<eng::ParticleSystem>().playOnShow = false;
            star->setActive(false);
        });
        // Throws away sounds recorded while loading; the tests then see only their own.
        backend.takePlayed();
    }
    std::string score() const { return ui->scoreLabel->text; }
    eng::GameObject& popUp() const { return ui->scoreText->gameObject(); }
};

TEST(UIManager, CountUpShowsEveryPointAboutAnEightiethOfASecondApartWithoutPulse) {
    GameScreen g;
    g.ui->SetScoreLabel(10, 15, true, false);
    // Each entry pairs a text with the frame it first appeared in; the first is the start value
    // shown right after the call.
    std::vector<std::pair<std::string, int>> changes{{g.score(), 0}};
    for (int f = 1; f <= 60; ++f) {
        g.frames(1);
        if (g.score() != changes.back().first) changes.push_back({g.score(), f});
    }
    ASSERT_EQ(changes.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(changes[i].first, std::to_string(10 + i));
    // 0.08 * 60 = 4.8 frames, and a value can only change on a whole frame.
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_EQ(changes[i].second - changes[i - 1].second, 5) << "0.08 s rounds up to 5 frames";
    EXPECT_FALSE(g.engine.tweens().isTweening(g.ui->scoreLabel->gameObject()));
}

TEST(UIManager, WithoutAnimationTheScoreShowsAtOnceAndLinesAreIgnored) {
    GameScreen g;
    // The third argument turns animation off and wins over the fourth, which would start the
    // pulse.
    g.ui->SetScoreLabel(10, 15, false, true);
    EXPECT_EQ(g.score(), "15");
    EXPECT_FALSE(g.engine.tweens().isTweening(g.ui->scoreLabel->gameObject()));
}

TEST(UIManager, ClearedLinesPulseTheScoreLabelOutAndBack) {
    GameScreen g;
    g.ui->SetScoreLabel(0, 20, true, true);
    auto& t = g.ui->scoreLabel->gameObject().transform();
    g.frames(42);  // 0.7 s: the far end of the pulse
    EXPECT_NEAR(t.localScale.x, 1.2f, 0.01f);
    EXPECT_NEAR(t.localScale.y, 1.3f, 0.01f);
    EXPECT_NEAR(t.localScale.z, 1.2f, 0.01f);
    // 85 frames in all, about 1.4 s: out in 0.7 s and the same back.
    g.frames(43);
    EXPECT_EQ(t.localScale, eng::Vec3::one());
    EXPECT_EQ(g.score(), "20");
}

TEST(UIManager, ALargeGainCountsOnePointPerFrame) {
    GameScreen g;
    g.ui->SetScoreLabel(0, 120, true, false);
    int frames = 0;
    while (g.score() != "120" && frames < 400) {
        const int before = std::stoi(g.score());
        g.frames(1);
        ++frames;
        // At 5 frames a point, as in the small count, 120 points would take 600 frames; here each
        // point takes one frame, and never two points in one.
        EXPECT_LE(std::stoi(g.score()) - before, 1);
    }
    EXPECT_NEAR(frames, 120, 1);
}

TEST(UIManager, OverlappingCountsEndOnTheNewestTotal) {
    GameScreen g;
    g.ui->SetScoreLabel(0, 200, true, false);  // the long count is still running...
    g.frames(3);
    g.ui->SetScoreLabel(200, 205, true, false);  // ...when a short one starts
    int last = 0;
    // 300 frames outlast the 200 that the first count would need, so a count that was not stopped
    // has time to show itself.
    for (int f = 0; f < 300; ++f) {
        g.frames(1);
        const int shown = std::stoi(g.score());
        // After the second call the label stands at 200 or more; a leftover write from the first
        // count, such as 4, would make it fall.
        EXPECT_GE(shown, last) << "an older count wrote over a newer one at frame " << f;
        last = shown;
    }
    EXPECT_EQ(g.score(), "205");
}

TEST(UIManager, HighLabelTurnsGoldAfterADelayAndStaysGoldWhenCleared) {
    GameScreen g;
    // 30 differs from both shown values, so the text after clearing can only have come from the
    // stored high score.
    g.app->getJsonPrefs().highScore = 30;
    g.ui->SetHighLabel(12, false);
    EXPECT_EQ(g.ui->highLabel->text, "12");
    const eng::Color before = g.ui->highLabel->color;

    // The new text and the gold colour wait together: nothing changes by 0.35 s, both have changed
    // by 0.45 s.
    g.ui->SetHighLabel(50, true);
    g.frames(21);  // 0.35 s
    EXPECT_EQ(g.ui->highLabel->text, "12");
    EXPECT_EQ(g.ui->highLabel->color, before);
    g.frames(6);
    EXPECT_EQ(g.ui->highLabel->text, "50");
    EXPECT_EQ(g.ui->highLabel->color, tess::UIManager::gold);

    // Clearing puts back the stored high score but leaves the colour alone.
    g.ui->clearAllLabels();
    EXPECT_EQ(g.ui->highLabel->text, "30");
    EXPECT_EQ(g.ui->highLabel->color, tess::UIManager::gold);
}

TEST(UIManager, ClearingStopsARunningCountAndCancelsTweensWithoutCompletions) {
    GameScreen g;
    g.ui->SetScoreLabel(0, 100, true, true);
    g.ui->SetScoreTextLabel(100, {500, 800, 0});
    g.frames(10);
    g.ui->clearAllLabels();
    EXPECT_EQ(g.engine.tweens().count(), 0u);
    // Two seconds, longer than the rest of the count and the pop-up's 0.8 s, so anything left
    // running would show.
    g.frames(120);
    EXPECT_EQ(g.score(), "0");
    EXPECT_TRUE(g.popUp().activeSelf()) << "the pop-up's hide is a completion and must not run";
}

TEST(UIManager, PopUpGrowsRisesFadesInAndHidesAtEightTenths) {
    GameScreen g;
    g.ui->SetScoreTextLabel(7, {500, 800, 0});
    auto& t = g.popUp().transform();
    EXPECT_TRUE(g.popUp().activeSelf());
    EXPECT_EQ(g.ui->scoreText->text, "+7");
    EXPECT_EQ(t.localScale, eng::Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(t.position().x, 500);

    g.frames(1);  // the one-step sequence starts the animation
    float alpha = g.ui->scoreText->color.a;
    EXPECT_LT(alpha, 0.05f);
    // 31 frames in all; the text has risen 120 from its start, 800 + 120 = 920.
    g.frames(30);  // 0.5 s into the animation
    EXPECT_NEAR(t.localScale.x, 2.0f, 0.01f);
    EXPECT_NEAR(t.position().y, 920, 0.5f);
    EXPECT_GT(g.ui->scoreText->color.a, alpha);
    g.frames(12);  // 0.7 s
    EXPECT_TRUE(g.popUp().activeSelf());
    EXPECT_NEAR(g.ui->scoreText->color.a * 255, 178, 5) << "the fade stops near opacity 178";
    g.frames(7);  // past 0.8 s
    EXPECT_FALSE(g.popUp().activeSelf());
    // The drop ends 130 below the start, 800 - 130 = 670, and the hidden object keeps that
    // position.
    EXPECT_NEAR(t.position().y, 670, 0.5f);
}

TEST(UIManager, ANewPopUpIsNotHiddenByTheOneItTookOver) {
    GameScreen g;
    g.ui->SetScoreTextLabel(5, {500, 800, 0});
    g.frames(40);  // the first pop-up's shrink, drop and hide are pending
    // Comes at 0.67 s, before the first pop-up has hidden the object both share.
    g.ui->SetScoreTextLabel(9, {300, 600, 0});
    // 55 frames after the first call, about 0.92 s, but only 0.25 s into the second.
    g.frames(15);  // past the first pop-up's 0.8 s
    EXPECT_TRUE(g.popUp().activeSelf());
    EXPECT_EQ(g.ui->scoreText->text, "+9");
    g.frames(35);  // past the second pop-up's own 0.8 s
    EXPECT_FALSE(g.popUp().activeSelf());
    // 600 - 130 = 470; measured from the first start it would be 670.
    EXPECT_NEAR(g.popUp().transform().position().y, 470, 0.5f) << "the drop is measured from the new start";
}

TEST(UIManager, PraiseWordsAreDrawnAboutAThirdEach) {
    GameScreen g;
    // A fixed seed makes the draws the same on each run, so the tolerance below cannot fail by
    // chance.
    g.engine.random().setSeed(77);
    std::map<std::string, int> shown;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        g.ui->SetFantasticLabel();
        for (eng::Text* t : {g.ui->fantastic.get(), g.ui->amazing.get(), g.ui->awesome.get()})
            if (t->gameObject().activeSelf()) {
                ++shown[t->gameObject().name()];
                t->gameObject().setActive(false);
            }
        // No frame runs in this loop, so the growing tweens would pile up by the thousand.
        g.engine.tweens().cancelAll();
    }
    ASSERT_EQ(shown.size(), 3u);
    // The standard deviation is about 26 draws, sqrt(3000 * 1/3 * 2/3), so 100 leaves room for
    // almost four.
    for (auto& [name, n] : shown) EXPECT_NEAR(n, kDraws / 3, 100) << name;
}

TEST(UIManager, PraiseGrowsAndHidesWhenDone) {
    GameScreen g;
    g.ui->SetFantasticLabel();
    eng::GameObject* word = nullptr;
    for (eng::Text* t : {g.ui->fantastic.get(), g.ui->amazing.get(), g.ui->awesome.get()})
        if (t->gameObject().activeSelf()) word = &t->gameObject();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->transform().localScale, eng::Vec3(0, 0, 0));
    // 47 frames is 0.78 s and 49 is 0.82 s, so the hide falls at about 0.8 s.
    g.frames(47);
    EXPECT_TRUE(word->activeSelf());
    g.frames(2);
    EXPECT_FALSE(word->activeSelf());
    EXPECT_EQ(word->transform().localScale, eng::Vec3(1.3f, 1.3f, 1));
}

struct GameOverCase {
    bool beatHigh;
    double handOverSeconds;
};

class UIManagerGameOver : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(UIManagerGameOver, HandsOverToTheScoreScreenOnTime) {
    const GameOverCase c = GetParam();
    GameScreen g;
    // Only the beaten-high case passes a star; the other one passes null and must run through
    // without it.
    g.ui->SetGameOverLabel(c.beatHigh, 321, c.beatHigh ? g.star : nullptr);
    EXPECT_TRUE(g.ui->gameOver->gameObject().activeSelf());
    EXPECT_TRUE(g.ui->gameOverText->gameObject().activeSelf());
    EXPECT_EQ(g.backend.takePlayed(), std::vector<std::string>{"over"});

    int frames = 0;
    bool sawHigh = false, starPlayed = false;
    // Runs until the video service is called; 600 frames is 10 s, well beyond the longer case.
    while (g.video->shows == 0 && frames < 600) {
        g.frames(1);
        ++frames;
        if (g.ui->gameOverHi->gameObject().activeSelf()) {
            sawHigh = true;
            EXPECT_EQ(g.ui->gameOverHi->text, "321");
            EXPECT_FALSE(g.ui->gameOverText->gameObject().activeSelf());
            // Remembered once seen, because the star is stopped again before the check after the
            // loop.
            starPlayed = starPlayed || g.star->getComponent<eng::ParticleSystem>()->isPlaying();
        }
    }
    // 2.3 s is 138 frames and 4.7 s is 282.
    EXPECT_NEAR(frames, c.handOverSeconds * 60, 1.0);
    EXPECT_EQ(g.video->shows, 1);
    EXPECT_EQ(g.app->state, tess::GameManagerSingleton::GameState::AD);
    EXPECT_EQ(sawHigh, c.beatHigh);
    EXPECT_EQ(starPlayed, c.beatHigh);
    EXPECT_FALSE(g.ui->gameOver->gameObject().activeSelf());
    for (eng::Component* c2 :
         std::initializer_list<eng::Component*>{g.ui->gameOverHi.get(), g.ui->gameOverHiImage.get(),
                                                g.ui->gameOverHiOverlay.get(), g.ui->gameOverMessageHi.get()})
        EXPECT_FALSE(c2->gameObject().activeSelf()) << c2->gameObject().name();
    EXPECT_FALSE(g.star->activeSelf());
    EXPECT_FALSE(g.star->getComponent<eng::ParticleSystem>()->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(UIManager, UIManagerGameOver,
                         ::testing::Values(GameOverCase{false, 2.3}, GameOverCase{true, 4.7}));

TEST(UIManager, EveryButtonOfItsScreenClicksWithTheMenuSoundUntilDestroyed) {
    GameScreen g;
    EXPECT_EQ(g.app->manager.get(), g.ui);
    g.shownButton->click();
    g.hiddenButton->click();
    g.foreignButton->click();
    // Three clicks, two sounds: the button under the other root stays silent.
    EXPECT_EQ(g.backend.takePlayed(), (std::vector<std::string>{"menu", "menu"}));

    // Destroys only the manager's own object, so the buttons live on and can still be clicked.
    g.ui->gameObject().destroy();
    g.frames(1);
    g.shownButton->click();
    g.hiddenButton->click();
    EXPECT_TRUE(g.backend.takePlayed().empty());
    // Handlers left on the buttons would call into a destroyed manager.
    EXPECT_TRUE(g.shownButton->onClick.empty());
    EXPECT_TRUE(g.hiddenButton->onClick.empty());
}

}  // namespace
