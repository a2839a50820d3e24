// The whole flow through the real scenes: start-up, play, pause, restart, home, language.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "scenarios/ScenarioWorld.h"

using tess::ScriptRunner;
using tess::testing::ask;
using tess::testing::quietOptions;
using tess::testing::TempDataDir;

namespace {
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST(FlowScenario, StartsOnTheHomeScreenWithMusic) {
    TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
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
    ask(r, "frames 60");
    EXPECT_TRUE(has(ask(r, "state"), "state GAME page GAME_SCREEN isGameOver=0 isPaused=0"));
    EXPECT_FALSE(has(ask(r, "board"), "F,")) << "a restarted game starts on an empty board";
    EXPECT_TRUE(has(ask(r, "score"), "score 0 "));

    ask(r, "tap PauseButton");
    ask(r, "tap HomeButton");
    ask(r, "frames 30");
    EXPECT_TRUE(has(ask(r, "state"), "state MAIN page MAIN_SCREEN isGameOver=0 isPaused=0"));
    EXPECT_TRUE(has(ask(r, "labels"), "PlayButton: Play"));
}

TEST(FlowScenario, LanguageChoiceIsStoredAndRestoredOnTheNextRun) {
    TempDataDir dir;
    {
        ScriptRunner r(quietOptions(dir.str()));
        ask(r, "frames 20");
        ask(r, "tap SettingsButton");
        EXPECT_TRUE(has(ask(r, "state"), "isSettingsOn=1"));
        EXPECT_EQ(ask(r, "tap LanguageDropdown 3"), "");
        EXPECT_TRUE(has(ask(r, "labels"), "Deutsch"));
        ask(r, "tap SettingsCloseButton");
        EXPECT_TRUE(has(ask(r, "labels"), "PlayButton: Spielen"));
    }
    ScriptRunner again(quietOptions(dir.str(), "fr_FR"));
    ask(again, "frames 20");
    EXPECT_TRUE(has(ask(again, "labels"), "PlayButton: Spielen")) << "the stored choice wins over the device";
}

TEST(FlowScenario, FirstRunFollowsTheDeviceLanguage) {
    struct Case {
        const char* locale;
        const char* play;
    };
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
    EXPECT_TRUE(has(ask(r, "jump 3"), "error unknown command"));
    EXPECT_TRUE(has(ask(r, "frames x"), "error"));
    EXPECT_TRUE(has(ask(r, "tap NoSuchButton"), "error no shown control"));
    EXPECT_TRUE(has(ask(r, "seed 4"), "error seed must come before the first frame"));
    EXPECT_EQ(ask(r, "place 0 1 1"), "no-block\n");
    EXPECT_EQ(ask(r, "frames 20"), "");
    EXPECT_TRUE(has(ask(r, "state"), "state MAIN"));
}
