// The whole flow through the real scenes: start-up, play, pause, restart, home, language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/ui/UISystem.h"
#include "game/board/GameController.h"
#include "scenarios/ScenarioWorld.h"

using tess::ScriptRunner;
using tess::testing::ask;
using tess::testing::quietOptions;
using tess::testing::TempDataDir;

namespace {
// Plays the game through ScriptRunner's text commands and checks the replies, mostly by looking
// for a fragment with has. Each test builds its runner on a temporary data folder declared before
// it, so the folder outlives the runner. Frames advance only when a command asks for them, which
// is why taps that start a transition are followed by a frames command before the next screen is
// examined. Where the replies don't tell enough, a test reads the live GameController or the UI
// directly.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// From the start to a game under way: the home screen settles, Play, and the board comes in.
void startAGame(ScriptRunner& r) {
    // The replies are dropped here, so a start that fails shows up only in the caller's own
    // checks.
    ask(r, "frames 20");
    ask(r, "tap PlayButton");
    ask(r, "frames 60");
}
}  // namespace

TEST(FlowScenario, StartsOnTheHomeScreenWithMusic) {
    TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
    // An empty reply means the command worked and had nothing to report; failures answer with a
    // line starting with "error".
    EXPECT_EQ(ask(r, "frames 20"), "");
    EXPECT_TRUE(has(ask(r, "state"), "state MAIN page MAIN_SCREEN isGameOver=0 isPaused=0"));
    std::string labels = ask(r, "labels");
    EXPECT_TRUE(has(labels, "PlayButton: Play")) << labels;
    EXPECT_FALSE(has(labels, "Loading")) << "the loading screen hid itself";
    EXPECT_TRUE(has(ask(r, "played"), "music"));
}

TEST(FlowScenario, PlayPauseResumeRestartAndHome) {
    TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
    ask(r, "frames 20");
    ask(r, "played");
    EXPECT_EQ(ask(r, "tap PlayButton"), "");
    ask(r, "frames 60");
    EXPECT_TRUE(has(ask(r, "state"), "state GAME page GAME_SCREEN"));
    std::string played = ask(r, "played");
    EXPECT_TRUE(has(played, "start")) << played;
    EXPECT_TRUE(has(played, "initBlocks initBlocks initBlocks")) << played;
    std::string tray = ask(r, "tray");
    EXPECT_EQ(std::count(tray.begin(), tray.end(), '\n'), 3) << tray;

    ask(r, "tap PauseButton");
    EXPECT_TRUE(has(ask(r, "state"), "state PAUSED page GAME_SCREEN isGameOver=0 isPaused=1"));
    EXPECT_TRUE(has(ask(r, "labels"), "ResumeButton: Resume"));
    ask(r, "tap ResumeButton");
    EXPECT_TRUE(has(ask(r, "state"), "state GAME page GAME_SCREEN isGameOver=0 isPaused=0"));

    // A restart replaces the board by a fresh one: the move made before is gone.
    std::string first = ask(r, "tray");
    int slot = first[0] - '0';
    std::string placed;
    for (int x = 0; x < 8 && placed != "placed\n"; ++x)
        for (int y = 0; y < 8 && placed != "placed\n"; ++y)
            placed = ask(r, "place " + std::to_string(slot) + " " + std::to_string(x) + " " + std::to_string(y));
    ASSERT_EQ(placed, "placed\n");
    EXPECT_TRUE(has(ask(r, "board"), "F,"));
    ask(r, "tap PauseButton");
    ask(r, "tap RestartButton");
    ask(r, "tap ConfirmYes");
    ask(r, "frames 60");
    EXPECT_TRUE(has(ask(r, "state"), "state GAME page GAME_SCREEN isGameOver=0 isPaused=0"));
    EXPECT_FALSE(has(ask(r, "board"), "F,")) << "a restarted game starts on an empty board";
    EXPECT_TRUE(has(ask(r, "score"), "score 0 "));

    ask(r, "tap PauseButton");
    ask(r, "tap HomeButton");
    ask(r, "frames 30");
    EXPECT_TRUE(has(ask(r, "state"), "state MAIN page MAIN_SCREEN isGameOver=0 isPaused=0"));
    EXPECT_TRUE(has(ask(r, "labels"), "PlayButton: Continue")) << "Home keeps the game";
}

// The flags the state line reports follow the panels on the screen, open and closed.
TEST(FlowScenario, TheSettingsAndMenuFlagsFollowTheirPanels) {
    // One panel: the button that opens it, the button that closes it, and the start of its flag in
    // the state line, to which 1 or 0 is appended.
    struct Case {
        const char *open, *close, *flag;
    };
    for (const Case& c : {Case{"SettingsButton", "SettingsCloseButton", "isSettingsOn="},
                          Case{"MenuButton", "MenuCloseButton", "isMenuOn="}}) {
        SCOPED_TRACE(c.open);
        TempDataDir dir;
        ScriptRunner r(quietOptions(dir.str()));
        ask(r, "frames 20");
        ASSERT_EQ(ask(r, std::string("tap ") + c.open), "");
        EXPECT_TRUE(has(ask(r, "state"), std::string(c.flag) + "1"));
        // Looks the button up afresh at each call, so the same lambda serves for the open and the
        // closed panel.
        auto closeShown = [&] { return r.app()->engine().ui().findShownControl(c.close) != nullptr; };
        EXPECT_TRUE(closeShown()) << "the panel is up";
        ASSERT_EQ(ask(r, std::string("tap ") + c.close), "");
        // No frames are requested between the tap and this check, so flag and panel must already
        // have changed when the tap command returns.
        EXPECT_TRUE(has(ask(r, "state"), std::string(c.flag) + "0"));
        EXPECT_FALSE(closeShown());
    }
}

TEST(FlowScenario, LanguageChoiceIsStoredAndRestoredOnTheNextRun) {
    TempDataDir dir;
    {
        // The inner scope ends the first run before the second opens the same folder, as when a
        // player quits and starts again.
        ScriptRunner r(quietOptions(dir.str()));
        ask(r, "frames 20");
        ask(r, "tap SettingsButton");
        EXPECT_TRUE(has(ask(r, "state"), "isSettingsOn=1"));
        // The number is the entry's index counted from zero; 3 is German.
        EXPECT_EQ(ask(r, "tap LanguageDropdown 3"), "");
        EXPECT_TRUE(has(ask(r, "labels"), "Deutsch"));
        ask(r, "tap SettingsCloseButton");
        EXPECT_TRUE(has(ask(r, "labels"), "PlayButton: Spielen"));
    }
    // The device language differs from the stored one on purpose: French could not produce
    // "Spielen", so the label must come from the saved choice.
    ScriptRunner again(quietOptions(dir.str(), "fr_FR"));
    ask(again, "frames 20");
    EXPECT_TRUE(has(ask(again, "labels"), "PlayButton: Spielen")) << "the stored choice wins over the device";
}

TEST(FlowScenario, FirstRunFollowsTheDeviceLanguage) {
    struct Case {
        const char* locale;
        const char* play;
    };
    // Japanese stands for a device language the game falls back from: the expected label is the
    // English one.
    for (Case c : {Case{"de_DE", "Spielen"}, Case{"pl_PL", "Graj"}, Case{"ja_JP", "Play"}}) {
        TempDataDir dir;
        ScriptRunner r(quietOptions(dir.str(), c.locale));
        ask(r, "frames 20");
        EXPECT_TRUE(has(ask(r, "labels"), std::string("PlayButton: ") + c.play)) << c.locale;
    }
}

TEST(FlowScenario, BadCommandsAnswerAnErrorAndTheRunnerGoesOn) {
    TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
    struct Case {
        const char* command;
        const char* answer;
    };
    // The replies separate three kinds of bad number. "1e300" is not a whole number for frames,
    // yet it is finite for seconds and so only out of range there. 99999999999999999999 does not
    // fit 64 bits but must still be reported as out of range, not as malformed. The seed entry
    // relies on its place after the others: on a fresh runner seed is accepted, as the next test
    // shows.
    const Case cases[] = {
        {"jump 3", "error unknown command 'jump'"},
        {"frames x", "error the number of frames 'x' is not a whole number"},
        {"frames 1e300", "error the number of frames '1e300' is not a whole number"},
        {"frames 9223372036854775807", "error the number of frames 9223372036854775807 is out of range"},
        {"frames 99999999999999999999", "error the number of frames 99999999999999999999 is out of range"},
        {"frames -1", "error the number of frames -1 is out of range"},
        {"frames 2 3", "error frames: '3' is one argument too many"},
        {"seconds nan", "error the seconds 'nan' is not a finite number"},
        {"seconds 1e300", "error the seconds 1e300 is out of range"},
        {"press inf 0", "error X 'inf' is not a finite number"},
        {"move 3e9 -9.79", "error X 3e9 is out of range"},
        {"move 1", "error move needs Y"},
        {"place 3 0 0", "error SLOT 3 is out of range"},
        {"place 0 1.5 2", "error X '1.5' is not a whole number"},
        {"tap NoSuchButton", "error no shown control named NoSuchButton"},
        {"seed 4", "error seed must come before the first frame"},
    };
    for (const Case& c : cases) {
        std::string answer = ask(r, c.command);
        EXPECT_TRUE(answer.starts_with(std::string(c.answer))) << c.command << " -> " << answer;
        // Exactly one line end, so each error stays a single line for whoever reads the replies.
        EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), 1) << c.command << " -> " << answer;
    }
    // The numbers are valid this time, but no game has been started, so slot 0 holds nothing. That
    // is an ordinary answer, not an error.
    EXPECT_EQ(ask(r, "place 0 1 1"), "no-block\n");
    EXPECT_EQ(ask(r, "frames 20"), "");
    EXPECT_TRUE(has(ask(r, "state"), "state MAIN"));
    EXPECT_TRUE(has(ask(r, "help"), "place SLOT X Y"));
}

TEST(FlowScenario, AnAnswerEchoesAShortEscapedExcerptAndAnOverlongLineIsRefusedUnread) {
    TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
    // A name of 60,000 bytes with controls in it is cut and escaped; a line of 100,000 is not
    // even held.
    const std::string longName = "jump\x01\x1b[2J" + std::string(60'000, 'x');
    std::istringstream in(longName + "\n" + std::string(100'000, 'y') + "\n" + "seed 1e300\x07\nseed 4\n");
    std::ostringstream out;
    EXPECT_EQ(r.run(in, out), 0);
    std::istringstream answers(out.str());
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(answers, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << out.str().substr(0, 400);
    EXPECT_EQ(lines[0], "error unknown command 'jump\\x01\\x1b[2J" + std::string(31, 'x') + "...' (help lists them)");
    EXPECT_EQ(lines[1], "error the line is longer than 65536 bytes; nothing of it was run");
    EXPECT_TRUE(lines[2].starts_with("error the seed '1e300\\x07' is not a whole number")) << lines[2];
    EXPECT_EQ(lines[3], "ok") << "the runner goes on after each";
}

TEST(FlowScenario, SetUpNumbersAreCheckedAndPathsTakeTheRestOfTheLine) {
    TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
    EXPECT_TRUE(ask(r, "seed -1").starts_with("error the seed '-1' is not a whole number"));
    EXPECT_TRUE(ask(r, "ad-seconds 1e9").starts_with("error the seconds 1e9 is out of range"));
    EXPECT_EQ(ask(r, "seed 18446744073709551615"), "");
    const std::filesystem::path spaced = dir.path() / "my games" / "tessarine";
    // The space inside "my games" belongs to the path, while the two trailing ones must be
    // trimmed; otherwise the existence check below would look for a different name.
    EXPECT_EQ(ask(r, "data-dir " + spaced.string() + "  "), "");
    ask(r, "frames 20");
    ask(r, "tap PlayButton");
    EXPECT_TRUE(std::filesystem::exists(spaced)) << "the folder is the whole rest of the line";
}

TEST(FlowScenario, PlaceOnATileOffTheBoardLandsNowhere) {
    TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
    startAGame(r);
    std::string tray = ask(r, "tray");
    const std::string slot(1, tray[0]);
    // These are well-formed numbers, so they are played as drops outside the 8 by 8 board and not
    // refused as errors. Each one returns the block, which lets the next use the same slot.
    for (const char* tile : {"-3 2", "9 9", "4 -5", "-100 100"})
        EXPECT_EQ(ask(r, "place " + slot + " " + tile), "returned\n") << tile;
    EXPECT_FALSE(has(ask(r, "board"), "F,"));
    EXPECT_TRUE(has(ask(r, "score"), "score 0 "));
}

// The back key in the middle of a drag pauses the game; the block is home, and after Resume
// the pointer moves nothing until the next press.
TEST(FlowScenario, EscapeDuringADragSendsTheBlockHome) {
    TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
    startAGame(r);
    tess::GameController* gc = tess::GameController::SharedInstance.get();
    ASSERT_TRUE(gc);
    // This plain pointer stays usable because the test only pauses and resumes; a restart would
    // replace the board and its blocks.
    eng::GameObject* block = gc->blockLocation.front().block.get();
    const eng::Vec3 home = block->transform().position();
    ask(r, "press " + std::to_string(home.x) + " " + std::to_string(home.y));
    ask(r, "move 0.5 -1");
    // Proves that the drag really began; without it the checks below could pass on a block that
    // never moved.
    ASSERT_EQ(gc->DraggedObj.get(), block);
    ask(r, "back");
    EXPECT_TRUE(has(ask(r, "state"), "state PAUSED page GAME_SCREEN isGameOver=0 isPaused=1"));
    ask(r, "release");
    ask(r, "tap ResumeButton");
    // No press comes before this move, so a drag that survived the pause would show up here.
    ask(r, "move 1 2");
    EXPECT_FALSE(gc->DraggedObj);
    EXPECT_EQ(block->transform().localScale, (eng::Vec3{0.4f, 0.4f, 1}));
    EXPECT_NEAR(block->transform().position().x, home.x, 1e-4f);
    EXPECT_NEAR(block->transform().position().y, home.y, 1e-4f);
    EXPECT_TRUE(has(ask(r, "state"), "state GAME page GAME_SCREEN isGameOver=0 isPaused=0"));
}

// Play released two frames after Home from the pause panel: whatever the screen ends on, the
// application manager's state and page say the same.
TEST(FlowScenario, RapidTransitionsLeaveTheFlagsWithTheScreen) {
    // Each gap gets its own run, from Play pressed with no frame in between up to four frames
    // later, so the press meets the transition at different stages.
    for (int gap = 0; gap <= 4; ++gap) {
        SCOPED_TRACE("frames between Home and Play: " + std::to_string(gap));
        TempDataDir dir;
        ScriptRunner r(quietOptions(dir.str()));
        startAGame(r);
        ask(r, "tap PauseButton");
        ask(r, "tap HomeButton");
        ask(r, "frames " + std::to_string(gap));
        // Pressed by position because tap refuses a control that is not shown, and during the
        // transition the button may not be up yet.
        ask(r, "press 0 -2.5");  // where the home screen's Play button is
        ask(r, "release");
        ask(r, "frames 120");
        std::string state = ask(r, "state");
        // Either screen is an acceptable end. The controller may be gone or merely inactive, so
        // both are tested before choosing which state line to expect.
        bool gameShown = tess::GameController::SharedInstance &&
                         tess::GameController::SharedInstance->gameObject().activeInHierarchy();
        if (gameShown)
            EXPECT_TRUE(has(state, "state GAME page GAME_SCREEN isGameOver=0 isPaused=0")) << state;
        else
            EXPECT_TRUE(has(state, "state MAIN page MAIN_SCREEN")) << state;
        EXPECT_EQ(gameShown, has(ask(r, "labels"), "Score")) << "the game's labels are up exactly when the board is";
    }
}

// The back key in the frame after the tray's last block went down leaves the next hand undealt
// (on a reloaded game scene the back key is read before the board's frame step). A confirmed
// Restart must still end that game, and the restarted board is empty; Home keeps it, and
// Continue deals the hand it was owed.
TEST(FlowScenario, RestartEndsAndHomeKeepsAGameLeftWithItsNextHandUndealt) {
    struct Case {
        std::vector<const char*> leave;
        const char* state;
        const char* label;
    };
    for (const Case& c : {Case{{"RestartButton", "ConfirmYes"}, "state GAME page GAME_SCREEN", "ScoreLabel: 0"},
                          Case{{"HomeButton"}, "state MAIN page MAIN_SCREEN", "PlayButton: Continue"}}) {
        SCOPED_TRACE(c.leave[0]);
        TempDataDir dir;
        ScriptRunner r(quietOptions(dir.str()));
        for (const char* step : {"seed 1", "frames 10", "tap PlayButton", "frames 120", "tap PauseButton",
                                 "tap RestartButton", "tap ConfirmYes", "frames 120"})
            ask(r, step);
        // Seed 1 deals three blocks that go down along column 0.
        for (const char* move : {"place 0 0 2", "place 1 0 4", "place 2 0 6"}) ASSERT_EQ(ask(r, move), "placed\n");
        const std::string board = ask(r, "board");
        const std::string score = ask(r, "score");
        ask(r, "back");
        ASSERT_TRUE(has(ask(r, "state"), "isPaused=1"));
        for (const char* control : c.leave) ask(r, std::string("tap ") + control);
        ask(r, "frames 180");
        EXPECT_TRUE(has(ask(r, "state"), c.state));
        const std::string labels = ask(r, "labels");
        EXPECT_TRUE(has(labels, c.label)) << labels;
        if (c.leave.size() == 1) {
            ask(r, "tap PlayButton");
            ask(r, "frames 120");
            EXPECT_EQ(ask(r, "board"), board);
            EXPECT_EQ(ask(r, "score"), score);
            EXPECT_NE(ask(r, "tray"), "") << "the owed hand is dealt";
        } else {
            EXPECT_TRUE(has(ask(r, "score"), "score 0 "));
            EXPECT_FALSE(has(ask(r, "board"), "F,"));
        }
    }
}
