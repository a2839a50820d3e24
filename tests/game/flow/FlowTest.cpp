// The application manager and the event hub driven through a booted game: flags, screen moves, adverts, bookkeeping.
#include <gtest/gtest.h>

#include <limits>

#include "game/flow/FlowWorld.h"

namespace {

using tess::GameManagerSingleton;
using tess::testing::FlowWorld;
using State = GameManagerSingleton::GameState;
using Page = GameManagerSingleton::GamePage;

// Drives the game's flow from the loading screen to the score screen and back, and checks flags,
// the active scene, visible canvases and saved records. Each test makes its own FlowWorld, and
// nearly all start with boot, which leaves the home screen up with the game scene loaded but
// hidden. From there they call the hub or the application manager as buttons, adverts and the back
// key would. Scene replacement takes frames, so those tests run the engine before they look.
TEST(LoadingScreen, FillsTheBarHandsOverAndStartsTheMusic) {
    FlowWorld w;
    w.boot();
    ASSERT_NE(w.app(), nullptr);
    EXPECT_FLOAT_EQ(w.bar->fillAmount, 1.0f);
    EXPECT_FALSE(w.startup->activeSelf());
    EXPECT_EQ(w.activeName(), "Base");
    EXPECT_EQ(w.app()->state, State::MAIN);
    EXPECT_EQ(w.app()->currentPage, Page::MAIN_SCREEN);
    EXPECT_EQ(w.musicPlays(), 1);
    EXPECT_TRUE(w.child("Home")->activeSelf());
    // The game scene is already loaded at this point; it is merely kept hidden until play begins.
    EXPECT_FALSE(w.scene("GameScene")->firstRoot()->activeSelf());
}

// Loads that take frames, as in the window: the loading screen is drawn once, then the other
// scenes are built at the end of that frame, and later loads take their frames again.
TEST(LoadingScreen, IsDrawnOnceThenTheOtherScenesAreBuiltAtOnce) {
    FlowWorld w;
    // The test means nothing if loads are immediate from the start, so that is ruled out first.
    ASSERT_FALSE(w.engine->scenes().immediateLoads());
    w.engine->scenes().loadAdditive("Scenes/Startup");
    int loadingFrames = 0;
    // Ten steps are the limit, so a start-up that never reaches the home screen fails the checks
    // below instead of hanging.
    for (int i = 0; i < 10 && !(w.app() && w.app()->state == State::MAIN); ++i) {
        // Counted before the step, so a frame counts when the loading screen is already up as it
        // begins.
        if (w.startup && w.startup->activeSelf()) ++loadingFrames;
        w.engine->step();
    }
    ASSERT_NE(w.app(), nullptr);
    EXPECT_EQ(w.app()->state, State::MAIN);
    EXPECT_EQ(loadingFrames, 1);
    EXPECT_FLOAT_EQ(w.bar->fillAmount, 1.0f);
    // Start-up must not leave the engine in immediate mode, or later loads would no longer be
    // spread over frames.
    EXPECT_FALSE(w.engine->scenes().immediateLoads());
}

// A pause wins over page and game over, as the last row shows. Without one, the main screen gives
// MAIN and an unfinished game on the game screen gives GAME; the other rows leave the state as it
// was.
TEST(FlowFlags, SetPauseInformationRecomputesTheState) {
    struct Case {
        Page page;
        bool paused, over;
        State expected;
    };
    const Case cases[] = {
        {Page::GAME_SCREEN, true, false, State::PAUSED}, {Page::GAME_SCREEN, false, false, State::GAME},
        {Page::GAME_SCREEN, false, true, State::AD},     {Page::MAIN_SCREEN, false, false, State::MAIN},
        {Page::SCORE_SCREEN, false, false, State::AD},   {Page::NONE, true, true, State::PAUSED},
    };
    FlowWorld w;
    w.boot();
    for (const Case& c : cases) {
        w.app()->currentPage = c.page;
        w.app()->isPaused = c.paused;
        w.app()->isGameOver = c.over;
        w.app()->state = State::AD;  // "unchanged" reads as AD
        // The argument just comes back as the answer. The first row still ends PAUSED although the
        // last call passed false, so the state follows the manager's own flags.
        EXPECT_TRUE(w.hub()->setPauseInformation(true));
        EXPECT_FALSE(w.hub()->setPauseInformation(false));
        EXPECT_EQ(w.app()->state, c.expected) << static_cast<int>(c.page) << c.paused << c.over;
    }
}

TEST(FlowFlags, SetValueSetsOnlyItsFlagAndRecomputes) {
    struct Case {
        State element;
        // A pointer to member lets one loop check a different flag per row; null marks an element
        // SetValue is expected to ignore.
        bool GameManagerSingleton::*flag;
    };
    const Case cases[] = {{State::PAUSED, &GameManagerSingleton::isPaused},
                          {State::SETTINGS, &GameManagerSingleton::isSettingsOn},
                          {State::PURCHASE, &GameManagerSingleton::isPurchasing},
                          {State::MUSIC, nullptr},
                          {State::GAME, nullptr}};
    FlowWorld w;
    w.boot();
    auto* a = w.app();
    for (const Case& c : cases) {
        // All rows share one world, so flags, page and state are put back before each call.
        a->isPaused = a->isSettingsOn = a->isPurchasing = false;
        a->hasMusic = true;
        a->currentPage = Page::MAIN_SCREEN;
        a->state = State::AD;
        w.hub()->SetValue(c.element, true);
        if (c.flag) {
            EXPECT_TRUE(a->*c.flag);
            // Settings and purchase have no state of their own here: the recomputation sees the
            // main screen and gives MAIN.
            EXPECT_EQ(a->state, c.element == State::PAUSED ? State::PAUSED : State::MAIN);
        } else {
            EXPECT_FALSE(a->isPaused || a->isSettingsOn || a->isPurchasing);
            EXPECT_TRUE(a->hasMusic);
            EXPECT_EQ(a->state, State::AD);  // not recomputed
        }
    }
    // Unpausing a finished game on the game screen leaves the state alone.
    a->currentPage = Page::GAME_SCREEN;
    a->isGameOver = true;
    a->state = State::AD;
    w.hub()->SetValue(State::PAUSED, false);
    EXPECT_EQ(a->state, State::AD);
}

// MAIN, GAME and GAMEOVER set the state, and their answer equals the game-over flag afterwards,
// which GAME alone clears. MUSIC and SOUND flip their flag and answer with its new value. SCORE
// and PAUSED change nothing that is checked and answer false.
TEST(FlowFlags, ToggleValuesTable) {
    struct Case {
        State element;
        bool answer;
        State stateAfter;
        bool overAfter, musicAfter, soundAfter;
    };
    const Case cases[] = {
        {State::MAIN, true, State::MAIN, true, true, true},
        {State::GAME, false, State::GAME, false, true, true},
        {State::GAMEOVER, true, State::GAMEOVER, true, true, true},
        {State::MUSIC, false, State::AD, true, false, true},
        {State::SOUND, false, State::AD, true, true, false},
        {State::SCORE, false, State::AD, true, true, true},
        {State::PAUSED, false, State::AD, true, true, true},
    };
    FlowWorld w;
    w.boot();
    auto* a = w.app();
    for (const Case& c : cases) {
        a->state = State::AD;
        a->isGameOver = true;
        a->hasMusic = a->hasSound = true;
        EXPECT_EQ(w.hub()->toggleValues(c.element), c.answer) << static_cast<int>(c.element);
        EXPECT_EQ(a->state, c.stateAfter) << static_cast<int>(c.element);
        EXPECT_EQ(a->isGameOver, c.overAfter);
        EXPECT_EQ(a->hasMusic, c.musicAfter);
        EXPECT_EQ(a->hasSound, c.soundAfter);
    }
    // The table covers switching off; this is the other direction, where the flag goes from false
    // to true and the answer is true.
    a->hasMusic = false;
    EXPECT_TRUE(w.hub()->toggleValues(State::MUSIC));
}

TEST(FlowScreens, PlayGameShowsTheGameSceneAndMakesItActive) {
    FlowWorld w;
    w.boot();
    // The flags are raised beforehand so that the checks below prove that starting a game clears
    // them.
    w.app()->isGameOver = w.app()->isPaused = w.app()->isMenuOn = true;
    w.hub()->CallPlayLevelToggle();
    EXPECT_EQ(w.activeName(), "GameScene");
    EXPECT_TRUE(w.scene("GameScene")->firstRoot()->activeSelf());
    EXPECT_EQ(w.app()->currentPage, Page::GAME_SCREEN);
    EXPECT_EQ(w.app()->state, State::GAME);
    EXPECT_FALSE(w.app()->isGameOver || w.app()->isPaused || w.app()->isMenuOn);
    EXPECT_TRUE(w.child("GameCanvas")->activeSelf());
    EXPECT_FALSE(w.child("Home")->activeSelf());
}

// Each way out of a game must destroy the old game scene and build exactly one new copy. Going
// home leaves that copy hidden and never shows the cover; the two restarts show the cover for a
// while and end with the new copy visible and active.
TEST(FlowScreens, ReturnHomeAndRestartsReplaceTheGameSceneByAFreshCopy) {
    enum class Move { Home, Restart, PlayAgain };
    for (Move move : {Move::Home, Move::Restart, Move::PlayAgain}) {
        SCOPED_TRACE(static_cast<int>(move));
        FlowWorld w;
        w.boot();
        w.hub()->CallPlayLevelToggle();
        // The Ref turns empty when its object is destroyed, which is how the test later knows that
        // the old board is gone and not just hidden.
        eng::Ref<eng::GameObject> oldBoard = w.scene("GameScene")->firstRoot();
        const int builds = w.gameSceneBuilds;
        // Playing again starts from the score screen, so that screen has to be opened first.
        if (move == Move::PlayAgain) {
            w.hub()->LoadScoreScene();
            ASSERT_TRUE(w.child("ScoreCanvas")->activeSelf());
        }
        switch (move) {
            case Move::Home: w.hub()->CallQuitToggle(); break;
            case Move::Restart: w.hub()->CallReloadEventToggle(); break;
            case Move::PlayAgain: w.hub()->CallPlayFromScoreEvent(); break;
        }
        auto* cover = w.child("Cover");
        // The cover may go up within the call itself, so it is sampled once before the first frame
        // and then after every frame; looking only at the end would miss it.
        bool coverSeen = cover->activeSelf();
        for (int i = 0; i < 20; ++i) {
            w.frames(1);
            coverSeen = coverSeen || cover->activeSelf();
        }
        EXPECT_FALSE(oldBoard);
        // One build more, not two: a double reload would also leave a fresh scene and otherwise go
        // unnoticed.
        EXPECT_EQ(w.gameSceneBuilds, builds + 1);
        ASSERT_NE(w.scene("GameScene"), nullptr);
        EXPECT_FALSE(cover->activeSelf());
        EXPECT_EQ(coverSeen, move != Move::Home);
        EXPECT_FALSE(w.app()->isGameOver);
        if (move == Move::Home) {
            EXPECT_EQ(w.activeName(), "Base");
            EXPECT_EQ(w.app()->state, State::MAIN);
            EXPECT_EQ(w.app()->currentPage, Page::MAIN_SCREEN);
            EXPECT_FALSE(w.scene("GameScene")->firstRoot()->activeSelf());
            EXPECT_TRUE(w.child("Home")->activeSelf());
        } else {
            EXPECT_EQ(w.activeName(), "GameScene");
            EXPECT_TRUE(w.scene("GameScene")->firstRoot()->activeSelf());
            EXPECT_EQ(w.app()->currentPage, Page::GAME_SCREEN);
            EXPECT_FALSE(w.child("ScoreCanvas")->activeSelf());
            EXPECT_FALSE(w.scene("Score")->firstRoot()->activeSelf());
        }
    }
}

TEST(FlowScreens, ScoreScreenRaisesEndOfLevelFirstAndHidesWhenLeft) {
    FlowWorld w;
    w.boot();
    w.hub()->CallPlayLevelToggle();
    std::vector<std::string> activeAtRaise;
    // The listener notes which scene is active when the event is raised. It has to be the game
    // scene still, so that listeners can use it before the score scene takes over; the one-element
    // list also proves a single raise.
    w.hub()->EndOfLevelEvent.add([&] { activeAtRaise.push_back(w.activeName()); });
    w.hub()->LoadScoreScene();
    EXPECT_EQ(activeAtRaise, std::vector<std::string>{"GameScene"});
    EXPECT_EQ(w.activeName(), "Score");
    EXPECT_TRUE(w.scene("Score")->firstRoot()->activeSelf());
    EXPECT_FALSE(w.scene("GameScene")->firstRoot()->activeSelf());
    EXPECT_EQ(w.app()->state, State::SCORE);
    EXPECT_EQ(w.app()->currentPage, Page::SCORE_SCREEN);

    w.hub()->PlayGame();  // another scene takes the active role
    EXPECT_FALSE(w.scene("Score")->firstRoot()->activeSelf());
}

// For "video" the results 0, 1 and 2 all open the score screen, as does an error. The rewarded
// placement opens nothing and starts no music.
TEST(FlowAdverts, ReportsOpenTheScoreScreenOnceExceptTheRewardedPlacement) {
    struct Case {
        const char* placement;  // nullptr: an error report
        int result, screens;
    };
    const Case cases[] = {{"rewardedVideo", 2, 0}, {"video", 0, 1}, {"video", 1, 1}, {"video", 2, 1}, {nullptr, 0, 1}};
    for (const Case& c : cases) {
        FlowWorld w;
        w.boot();
        w.hub()->CallPlayLevelToggle();
        w.hub()->GoToScoreScreen();  // no advert component in this scene: the score screen follows
        int opened = 0;
        // Added after the first score screen was opened, so the count covers only what the advert
        // report itself causes.
        w.hub()->EndOfLevelEvent.add([&] { ++opened; });
        // Music has already started during boot, so the difference is compared and not the total.
        const int musicBefore = w.musicPlays();
        if (c.placement)
            w.app()->OnVideoAdFinished(c.placement, c.result);
        else
            w.app()->OnVideoAdError("no fill");
        EXPECT_EQ(opened, c.screens) << (c.placement ? c.placement : "error");
        EXPECT_EQ(w.musicPlays() - musicBefore, c.screens);
    }
}

// The reward falls on games 1, 5 and 9, that is, whenever the number of games played before is a
// multiple of four.
TEST(FlowEndOfGame, RecordsTheGameAndRewardsEveryFourthFromTheFirst) {
    FlowWorld w;
    w.boot();
    std::vector<bool> rewards;
    for (int game = 1; game <= 10; ++game) {
        w.app()->setGameOverVars(10, 20, nullptr);
        rewards.push_back(w.app()->canReward);
    }
    EXPECT_EQ(rewards, (std::vector<bool>{true, false, false, false, true, false, false, false, true, false}));
    // Read back from the committed store, not from memory, so the test also proves that the record
    // was saved.
    const auto saved = tess::JsonPrefs::fromJson(std::get<std::string>(w.store->committed["prff"]));
    EXPECT_FLOAT_EQ(saved.timesPlayed, 10.0f);
    // The first argument is added to the total, 10 x 10 = 100, while the second competes for the
    // high score, which stays at 20.
    EXPECT_EQ(saved.totalScore, 100);
    EXPECT_EQ(saved.highScore, 20);
    EXPECT_FALSE(w.app()->beatHigh);
    EXPECT_TRUE(w.app()->isGameOver);
    w.app()->setGameOverVars(0, 0, nullptr);
    EXPECT_TRUE(w.app()->beatHigh);
}

TEST(FlowEndOfGame, TotalsHoldAtTheTopInsteadOfWrapping) {
    FlowWorld w;
    w.boot();
    auto& r = w.app()->getJsonPrefs();
    const int top = std::numeric_limits<int>::max();
    // Five below the limit, then 10 is added: the sum would overflow an int, so the total stops at
    // the maximum, and the second game must leave it there.
    r.totalScore = top - 5;
    w.app()->setGameOverVars(10, 20, nullptr);
    EXPECT_EQ(r.totalScore, top);
    w.app()->setGameOverVars(10, 20, nullptr);
    EXPECT_EQ(r.totalScore, top);
    r.totalCoins = top - 1;
    w.app()->AddGold(900);
    EXPECT_EQ(r.totalCoins, top);
    // The lower end works the same way: the price is far larger than the one unit left above the
    // minimum, so the coins stop at the minimum. The bomb count is already at its maximum and
    // stays there.
    r.totalCoins = std::numeric_limits<int>::min() + 1;
    r.coinBomb = top;
    r.totalBombs = top;
    w.app()->AddObject(1);
    EXPECT_EQ(r.totalCoins, std::numeric_limits<int>::min());
    EXPECT_EQ(r.totalBombs, top);
}

TEST(FlowCoins, UsingAToolHoldsAtTheBottomOfItsCount) {
    FlowWorld w;
    w.boot();
    auto& r = w.app()->getJsonPrefs();
    r.totalTNT = std::numeric_limits<int>::min();
    w.hub()->droppedAnItem(2);
    EXPECT_EQ(r.totalTNT, std::numeric_limits<int>::min());
}

// The upper limit of each band belongs to it: up to 200 gives 5, up to 1000 gives 25, up to 5000
// gives 100 and anything above gives 900. Negative scores fall into the lowest band.
TEST(FlowCoins, CoinBandsAndToolPurchases) {
    FlowWorld w;
    w.boot();
    for (auto [score, coins] :
         {std::pair{200, 5}, {201, 25}, {1000, 25}, {1001, 100}, {5000, 100}, {5001, 900}, {-3, 5}})
        EXPECT_EQ(w.app()->calculateTotalCoins(score), coins) << score;

    auto& r = w.app()->getJsonPrefs();
    // The accessor returns the live record and not a copy, which is why writing through r sets up
    // the calls that follow.
    EXPECT_EQ(&r, &w.app()->preferences->jsonPrefs);
    r.totalCoins = 100;
    const int commits = w.store->commits;
    w.app()->AddObject(1);
    EXPECT_EQ(r.totalBombs, 2);
    EXPECT_EQ(r.totalCoins, -200);  // a purchase goes ahead whatever the total
    // Kind 3 touches neither bombs nor coins.
    w.app()->AddObject(3);
    EXPECT_EQ(r.totalBombs, 2);
    EXPECT_EQ(r.totalCoins, -200);
    EXPECT_EQ(w.store->commits, commits + 2);

    // Item 0 is counted by totalCross. A click just answers whether one can be used; the count
    // goes down at the drop, which also saves it.
    r.totalCross = 0;
    EXPECT_FALSE(w.hub()->clickedAnItem(0));
    EXPECT_TRUE(w.hub()->clickedAnItem(2));
    EXPECT_FALSE(w.hub()->clickedAnItem(7));
    w.hub()->droppedAnItem(0);
    EXPECT_EQ(r.totalCross, -1);
    EXPECT_EQ(tess::JsonPrefs::fromJson(std::get<std::string>(w.store->committed["prff"])).totalCross, -1);
}

// Scenes/BaseCopy uses the same builder as Scenes/Base, so loading it brings a second full set of
// managers. The newcomer has to remove its whole object, and the first one keeps its preferences
// and its hub.
TEST(FlowSingleton, ASecondManagerDestroysItsOwnObject) {
    FlowWorld w;
    w.boot();
    auto* first = w.app();
    auto* firstPrefs = first->preferences.get();
    auto* firstHub = w.hub();
    w.engine->scenes().loadAdditive("Scenes/BaseCopy");
    // Gives the load and the removal of the duplicate frames in which to happen.
    w.frames(5);
    EXPECT_EQ(w.app(), first);
    EXPECT_EQ(w.app()->preferences.get(), firstPrefs);
    ASSERT_EQ(w.hub(), firstHub);
    EXPECT_EQ(w.scene("BaseCopy")->findRoot("Managers"), nullptr);
    // The survivor still hides the score screen when it is left.
    w.hub()->LoadScoreScene();
    w.hub()->PlayGame();
    EXPECT_FALSE(w.scene("Score")->firstRoot()->activeSelf());
}

TEST(FlowBackKey, PausesARunningGameOnce) {
    FlowWorld w;
    w.boot();
    w.backend.pressBack();
    w.frames(1);
    EXPECT_FALSE(w.app()->isPaused);  // home screen: nothing to pause
    w.hub()->CallPlayLevelToggle();
    int pauses = 0;
    w.hub()->PauseOnEvent.add([&] { ++pauses; });
    // The second press arrives while the game is already paused and must not raise the event
    // again.
    w.backend.pressBack();
    w.frames(1);
    w.backend.pressBack();
    w.frames(1);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(w.app()->isPaused);
    EXPECT_EQ(w.app()->state, State::PAUSED);
}

}  // namespace
