// Vibration through the real game: with the switch on, each drop that clears lines asks for one
// vibration (longer for more lines) and the end of the game for one more; with it off, none.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/Backend.h"
#include "game/board/Haptics.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/prefs/Preferences.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"

using namespace tess;
using tess::testing::StartedGame;
using tess::testing::TempDataDir;

TEST(VibrationScenario, RequestsFollowTheClearsAndTheEndOnlyWhileTheSwitchIsOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        TempDataDir dir;
        StartedGame r(dir.str(), 13);
        if (on) {
            ASSERT_TRUE(r.driver.tap("SettingsButton"));
            ASSERT_TRUE(r.driver.tap("VibrateToggle"));
            ASSERT_TRUE(r.driver.tap("SettingsCloseButton"));
            EXPECT_EQ(r.driver.manager()->preferences->setting("vibrate"), 1) << "stored under its key as 1";
        }
        r.play();
        std::vector<int> expected;
        (void)r.app.backend().recording().takeVibrations();
        // Well played first, so that lines clear (some several at once), then lost.
        for (int i = 0;; ++i) {
            const int before = r.driver.board()->totalLinesCleared;
            if (!r.move(i < 60)) break;
            const int lines = r.driver.board() ? r.driver.board()->totalLinesCleared - before : 0;
            if (lines > 0) expected.push_back(Haptics::linesMilliseconds(lines));
        }
        expected.push_back(Haptics::kGameOverMilliseconds);
        ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("PlayAgainButton"); }, 3600));
        ASSERT_GT(expected.size(), 3u);
        const std::vector<int> asked = r.app.backend().recording().takeVibrations();
        if (on)
            EXPECT_EQ(asked, expected);
        else
            EXPECT_TRUE(asked.empty());
    }
}
