// The score screen: the counting record, the count-up, the pulses, the tween reset and the rate link.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/prefs/JsonPrefs.h"
#include "game/score/AppWorld.h"
#include "game/score/ScoreCounter.h"
#include "game/score/ScoreScript.h"

namespace {

using tesstest::AppWorld;

// Each row builds one counter and feeds it the steps in turn, so the seconds add up. The interval
// is the gain per second, (end - start) / time, here (20 - 10) / 2 = 5.
TEST(ScoreCounter, StepsTruncatesAndFinishesWithoutClampingCurrent) {
    struct Step {
        float seconds;
        int answer;
        bool finished;
        float current;
    };
    struct Case {
        float start, end, time, interval;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {10, 20, 2, 5, {{1, 15, false, 15}, {3, 20, true, 30}}},
        {0, 10, 3, 10.0f / 3, {{1, 3, false, 10.0f / 3}}},  // truncated, not rounded
        {0, 0, 1.6f, 0, {{0.016f, 0, true, 0}}},            // nothing to count: done at once
    };
    for (const auto& c : cases) {
        tess::ScoreCounter counter(c.start, c.end, c.time);
        EXPECT_FLOAT_EQ(counter.interval, c.interval);
        EXPECT_EQ(counter.getCurrentValue(), static_cast<int>(c.start));
        // Row one: 10 + 1 * 5 = 15, then 15 + 3 * 5 = 30. That is past the end, so the call
        // answers 20 while current keeps 30.
        for (const auto& s : c.steps) {
            EXPECT_EQ(counter.incrementCounter(s.seconds), s.answer) << c.start << ".." << c.end;
            EXPECT_EQ(counter.isFinished, s.finished);
            EXPECT_FLOAT_EQ(counter.current, s.current);
        }
    }
    tess::ScoreCounter done(10, 20, 2);
    done.incrementCounter(4);
    // After the end getCurrentValue reads the unclamped 10 + 4 * 5 = 30, so the stop at 20 comes
    // from the answer of incrementCounter alone.
    EXPECT_EQ(done.getCurrentValue(), 30);
}

// The base scene plus a score screen with its three labels.
struct ScoreScreen : AppWorld {
    tess::ScoreScript* screen = nullptr;
    ScoreScreen() {
        loadBase();
        load("Score", [this](eng::Scene& s) {
            auto& canvas = s.createRoot("ScoreCanvas");
            screen = &canvas.addComponent<tess::ScoreScript>();
            screen->score = &canvas.addChild("Score").addComponent<eng::Text>();
            screen->totalScore = &canvas.addChild("Total").addComponent<eng::Text>();
            screen->highScore = &canvas.addChild("High").addComponent<eng::Text>();
        });
    }
    // Puts in place the results the screen shows; call it before RunSetup, which fills the labels
    // from them.
    void finishedGame(int score, int total, int high, bool beatHigh) {
        app->lastScore = score;
        app->beatHigh = beatHigh;
        app->getJsonPrefs().totalScore = total;
        app->getJsonPrefs().highScore = high;
    }
    eng::Transform& total() { return screen->totalScore->gameObject().transform(); }
    eng::Transform& high() { return screen->highScore->gameObject().transform(); }
};

TEST(ScoreScript, CountsTheLastScoreUpInAboutOnePointSixSecondsEndingOnItExactly) {
    ScoreScreen w;
    // Loading the scene is enough for the screen to register itself with the app.
    EXPECT_EQ(w.app->scoreManager.get(), w.screen);
    w.finishedGame(1000, 5400, 1200, false);
    w.screen->RunSetup();
    EXPECT_EQ(w.screen->totalScore->text, "5400");
    EXPECT_EQ(w.screen->highScore->text, "1200");

    std::vector<std::string> seen;
    int frames = 0;
    // The cap of 200 frames turns a count that never arrives into a failed check instead of an
    // endless loop.
    while (w.screen->score->text != "1000" && frames < 200) {
        w.frames(1);
        ++frames;
        if (seen.empty() || seen.back() != w.screen->score->text) seen.push_back(w.screen->score->text);
    }
    // 1.6 s at 60 frames a second is 96 frames.
    EXPECT_NEAR(frames, 96, 1);
    // About 1000 / 96 = 10.4 points are added per frame, so each frame shows a new number. The
    // last entry is 1000 itself, hence the minus one.
    EXPECT_NEAR(static_cast<int>(seen.size()) - 1, 96, 1) << "intermediate values before 1000";
    // A second more shows that the finished count does not run on past the score.
    w.frames(60);
    EXPECT_EQ(w.screen->score->text, "1000");
}

TEST(ScoreScript, AReopenedScreenStartsFromZeroNotThePreviousNumber) {
    ScoreScreen w;
    w.finishedGame(700, 700, 700, true);
    w.screen->RunSetup();
    w.frames(120);
    ASSERT_EQ(w.screen->score->text, "700");
    w.finishedGame(40, 740, 700, false);
    // No frame runs after this second setup, so the 0 must come from RunSetup itself.
    w.screen->RunSetup();
    // The frame the screen opens in is drawn before the counter's next step.
    EXPECT_EQ(w.screen->score->text, "0");
}

TEST(ScoreScript, AZeroScoreShowsZeroAndNoSetupWritesNothing) {
    ScoreScreen w;
    w.screen->score->text = "untouched";
    w.frames(5);
    EXPECT_EQ(w.screen->score->text, "untouched");
    w.finishedGame(0, 0, 0, false);
    w.screen->RunSetup();
    // The interval is 0 and the start equals the end, so one step finishes the count.
    w.frames(1);
    EXPECT_EQ(w.screen->score->text, "0");
    EXPECT_TRUE(w.screen->scoreCounter->isFinished);
}

TEST(ScoreScript, TheTotalAlwaysPulsesAndTheHighScoreOnlyAfterANewHigh) {
    for (bool beatHigh : {false, true}) {
        ScoreScreen w;
        w.finishedGame(300, 900, 300, beatHigh);
        w.screen->RunSetup();
        // The tween exists as soon as RunSetup returns, so its presence tells the two cases apart
        // before any frame.
        EXPECT_EQ(w.engine.tweens().isTweening(w.high().gameObject()), beatHigh);
        w.frames(60);  // 1.0 s out: the total's far end
        EXPECT_NEAR(w.total().localScale.x, 1.2f, 0.02f);
        // The pulse also flattens z to 0 on its way out.
        EXPECT_NEAR(w.total().localScale.z, 0.0f, 0.02f);
        w.frames(12);  // 1.2 s: the high score's far end
        if (beatHigh) {
            EXPECT_NEAR(w.high().localScale.y, 1.2f, 0.02f);
        }
        w.frames(32);  // 1.7 s: both back
        EXPECT_EQ(w.total().localScale, eng::Vec3::one());
        EXPECT_EQ(w.high().localScale, eng::Vec3::one());
        EXPECT_EQ(w.engine.tweens().count(), 0u);
    }
}

TEST(ScoreScript, OpeningCancelsOtherTweensWithoutTheirCompletions) {
    ScoreScreen w;
    auto& elsewhere = w.app->gameObject().addChild("Elsewhere");
    bool completed = false;
    // Left alone, this tween would finish within the 63 frames that follow, about 1.05 s, and set
    // the flag.
    w.engine.tweens().scale(elsewhere, {3, 3, 3}, 0.5f).onComplete([&] { completed = true; });
    w.frames(3);
    w.screen->RunSetup();
    w.frames(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(w.engine.tweens().isTweening(elsewhere));
}

TEST(ScoreScript, RateUsOpensTheStorePage) {
    const std::string link = std::string("market://details?id=") + TESSARINE_PACKAGE_ID;
    {
        ScoreScreen w;  // no link service: the backend opens it
        w.screen->RateUs();
        EXPECT_EQ(w.backend.openedUrls(), std::vector<std::string>{link});
    }
    {
        ScoreScreen w;
        std::vector<std::string> opened;
        // Once set, this service takes the link and the backend gets nothing.
        w.services.openUrl = [&](const std::string& url) { opened.push_back(url); };
        w.screen->RateUs();
        EXPECT_EQ(opened, std::vector<std::string>{link});
        EXPECT_TRUE(w.backend.openedUrls().empty());
    }
}

}  // namespace
