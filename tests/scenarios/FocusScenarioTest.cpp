// The focus through every screen and panel, by keys alone: Tab goes round every control that a
// finger could press there (and no other), Enter presses the one that has it, and the
// drop-down's list is worked by the arrows and Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/access/KeyPlay.h"
#include "game/flow/GameManagerSingleton.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"

namespace {

using eng::Key;
using tess::testing::StartedGame;
using tess::testing::TempDataDir;

std::string focusOf() { return tess::KeyPlay::SharedInstance.get()->focusLine(); }

// Every control shown now that a press at its centre would reach, by the driver's own test.
std::set<std::string> pressable(StartedGame& g) {
    std::set<std::string> out;
    for (eng::Canvas* c : g.app.engine().ui().canvases()) {
        std::vector<eng::Selectable*> found;
        c->gameObject().getComponentsInChildren<eng::Selectable>(found);
        for (eng::Selectable* s : found)
            if (s->interactable && g.driver.controlShown(s->gameObject().name())) out.insert(s->gameObject().name());
    }
    return out;
}

// The controls Tab goes round, once round from wherever the focus is.
std::set<std::string> tabRound(StartedGame& g) {
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        g.driver.key({Key::Tab, false});
        const std::string f = focusOf();
        if (f.rfind("control ", 0) != 0) continue;
        if (!seen.insert(f.substr(8)).second) break;
    }
    return seen;
}

// Tabs until `name` has the focus; false when it never does.
bool tabTo(StartedGame& g, const std::string& name) {
    for (int i = 0; i < 40; ++i) {
        if (focusOf() == "control " + name) return true;
        g.driver.key({Key::Tab, false});
    }
    return false;
}

void press(StartedGame& g, const std::string& name, int settle = 60) {
    ASSERT_TRUE(tabTo(g, name)) << name << " never had the focus";
    g.driver.key({Key::Return, false});
    g.driver.frames(settle);
}

// Tab's round on the screen now holds exactly what a finger could press, and at least `known`.
// While a drop-down's list is open, only its entries are in the round.
void expectRound(StartedGame& g, const std::string& screen, const std::set<std::string>& known, bool list = false) {
    const std::set<std::string> round = tabRound(g);
    std::set<std::string> expected = pressable(g);
    if (list) std::erase_if(expected, [](const std::string& n) { return n.rfind("Item ", 0) != 0; });
    EXPECT_EQ(round, expected) << screen;
    for (const std::string& k : known) EXPECT_TRUE(round.count(k)) << screen << " lacks " << k;
}

TEST(FocusScenario, EveryScreenAndPanelIsWorkedByTabAndEnterAlone) {
    TempDataDir dir;
    StartedGame g(dir.str(), 7);
    ASSERT_TRUE(g.atHome());
    expectRound(g, "home", {"PlayButton", "SettingsButton", "MenuButton"});

    press(g, "SettingsButton");
    expectRound(g, "settings", {"SettingsCloseButton", "MusicToggle", "SoundToggle", "LanguageDropdown"});
    // The drop-down: Enter opens it on the entry chosen, Down and Enter take the next language.
    press(g, "LanguageDropdown", 2);
    EXPECT_EQ(focusOf(), "control Item 0");
    expectRound(g, "language list", {"Item 0", "Item 1", "Item 7"}, true);
    ASSERT_TRUE(tabTo(g, "Item 0"));
    g.driver.key({Key::Down, false});
    EXPECT_EQ(focusOf(), "control Item 1");
    g.driver.key({Key::Return, false});
    g.driver.frames(2);
    EXPECT_EQ(focusOf(), "control LanguageDropdown") << "the focus goes back to the drop-down";
    EXPECT_NE(g.labels().find("Langue"), std::string::npos) << g.labels();
    // Escape closes an open list without choosing.
    g.driver.key({Key::Return, false});
    g.driver.key({Key::Escape, false});
    EXPECT_EQ(focusOf(), "control LanguageDropdown");
    EXPECT_FALSE(g.driver.controlShown("Item 0"));
    press(g, "SettingsCloseButton");

    press(g, "MenuButton");
    expectRound(g, "menu", {"MenuCloseButton"});
    // Escape closes a panel as its close button does.
    g.driver.key({Key::Escape, false});
    g.driver.frames(60);
    EXPECT_FALSE(g.driver.controlShown("MenuCloseButton"));

    press(g, "PlayButton", 120);
    ASSERT_TRUE(tess::testing::handDealt(g.driver));
    // On the board, Tab goes through the tray's blocks and then the controls.
    expectRound(g, "game", {"PauseButton"});
    press(g, "PauseButton");
    EXPECT_TRUE(g.driver.manager()->isPaused);
    expectRound(g, "pause", {"ResumeButton", "RestartButton", "HomeButton"});
    press(g, "RestartButton", 10);
    expectRound(g, "restart question", {"ConfirmYes", "ConfirmNo"});
    g.driver.key({Key::Escape, false});
    EXPECT_FALSE(g.driver.controlShown("ConfirmNo")) << "Escape answers No";
    EXPECT_TRUE(g.driver.manager()->isPaused);
    press(g, "ResumeButton", 10);
    EXPECT_FALSE(g.driver.manager()->isPaused);
}

TEST(FocusScenario, EscapePausesAndResumesAndSendsALiftedBlockHomeFirst) {
    TempDataDir dir;
    StartedGame g(dir.str(), 7);
    g.play();
    const std::vector<std::string> board = g.driver.boardLines();
    g.driver.key({Key::One, false});
    ASSERT_EQ(focusOf().rfind("block 1 ", 0), 0u) << focusOf();
    g.driver.key({Key::Escape, false});
    EXPECT_EQ(focusOf(), "none");
    EXPECT_FALSE(g.driver.manager()->isPaused) << "the first Escape only sends the block home";
    EXPECT_EQ(g.driver.boardLines(), board) << "nothing dropped";
    EXPECT_EQ(g.driver.trayLines().size(), 3u);
    g.driver.key({Key::Escape, false});
    EXPECT_TRUE(g.driver.manager()->isPaused);
    g.driver.key({Key::Escape, false});
    EXPECT_FALSE(g.driver.manager()->isPaused);
}

}  // namespace
