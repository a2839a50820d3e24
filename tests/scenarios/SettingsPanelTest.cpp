// The settings panel made from table rows: a stored switch, added as one row, is kept in the
// store and shown again on the next run.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/context/GameContext.h"
#include "game/prefs/Preferences.h"
#include "scenarios/ScenarioWorld.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsPanel.h"

using tess::ScriptRunner;
using tess::SettingKind;
using tess::SettingRow;
using tess::testing::ask;
using tess::testing::quietOptions;

namespace {

// A stored switch over a key the store already carries, with pictures the catalogue holds.
const SettingRow kVibrate[] = {
    {"vibrate", SettingKind::Switch, 0, true, "^sound", "Vibrate", "icon_sound_on", "icon_sound_off"},
};

// Adds a panel of those rows to the running game's base scene and shows it.
tess::scenes::SettingsPanel showPanel(ScriptRunner& r) {
    eng::Scene* base = r.app()->engine().scenes().find("Base");
    EXPECT_NE(base, nullptr);
    tess::scenes::SettingsPanel panel = tess::scenes::SettingsPanel::build(*base, kVibrate);
    panel.root->parent()->setActive(true);
    panel.root->setActive(true);
    return panel;
}

const eng::Sprite* picture(const tess::scenes::SettingsPanel& panel) {
    return panel.control("vibrate")->findChild("Icon")->getComponent<eng::Image>()->sprite;
}

int stored(const char* key) { return tess::GameContext::instance->preferences->setting(key); }

}  // namespace

TEST(SettingsPanel, AStoredSwitchRowFlipsItsKeyAtOnceAndShowsItNextRun) {
    tess::testing::TempDataDir dir;
    {
        ScriptRunner r(quietOptions(dir.str()));
        ask(r, "frames 20");
        // The run's own switches are kept for the run only: the music switch leaves the store's
        // "music" number as it was.
        ask(r, "tap SettingsButton");
        EXPECT_EQ(ask(r, "tap MusicToggle"), "");
        EXPECT_FALSE(tess::GameContext::instance->hasMusic);
        EXPECT_EQ(stored("music"), 1);
        ask(r, "tap SettingsCloseButton");

        auto panel = showPanel(r);
        ASSERT_EQ(stored("vibrate"), 0);
        EXPECT_EQ(picture(panel), tess::scenes::sprite("icon_sound_off"));
        EXPECT_EQ(ask(r, "tap VibrateToggle"), "");
        EXPECT_EQ(stored("vibrate"), 1);
        EXPECT_EQ(picture(panel), tess::scenes::sprite("icon_sound_on"));
    }
    ScriptRunner again(quietOptions(dir.str()));
    ask(again, "frames 20");
    EXPECT_EQ(stored("vibrate"), 1);
    auto panel = showPanel(again);
    EXPECT_EQ(picture(panel), tess::scenes::sprite("icon_sound_on"));
    ask(again, "tap VibrateToggle");
    EXPECT_EQ(stored("vibrate"), 0);
}
