// Every control a player can press, on every screen and in three window sizes, takes presses
// over at least 48 dp: 72 pixels in the 540 x 960 window, scaled with the game area.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstdlib>
#include <sstream>

#include <unistd.h>

#include "SdlTestSupport.h"
#include "app/GameDriver.h"
#include "app/ScriptRunner.h"
#include "game/board/GameController.h"
#include "scenarios/Players.h"
#include "scenarios/StartedGame.h"

namespace {

std::string ask(tess::ScriptRunner& r, const std::string& command) {
    std::ostringstream out;
    r.execute(command, out);
    return out.str();
}

struct Area {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

// The `controls` answer: the window's size, then the areas (a name may hold spaces: "Item 0").
std::vector<Area> controls(tess::ScriptRunner& r, int& windowW, int& windowH) {
    std::istringstream in(ask(r, "controls"));
    std::string line, word;
    std::getline(in, line);
    std::istringstream first(line);
    first >> word >> windowW >> windowH;
    EXPECT_EQ(word, "window");
    std::vector<Area> out;
    while (std::getline(in, line) && line != "ok") {
        Area a;
        std::size_t cut = line.size();
        for (int k = 0; k < 4 && cut != std::string::npos; ++k) cut = line.rfind(' ', cut - 1);
        EXPECT_NE(cut, std::string::npos) << line;
        if (cut == std::string::npos) continue;
        a.name = line.substr(0, cut);
        std::istringstream(line.substr(cut)) >> a.x >> a.y >> a.w >> a.h;
        out.push_back(a);
    }
    return out;
}

}  // namespace

TEST(HitAreaWindow, EveryControlOfEveryScreenIsAtLeastFortyEightDpInThreeWindowSizes) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Size {
        int w, h;
    };
    for (Size size : {Size{540, 960}, Size{720, 1280}, Size{540, 1170}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                          ("tessarine-hit-" + std::to_string(::getpid()) + "-" + std::to_string(size.h));
        std::filesystem::remove_all(dir);
        {
            tess::AppOptions o;
            o.backend = "sdl";
            o.hiddenWindow = true;
            o.uncappedFrames = true;
            o.frameSeconds = 1.0 / 60.0;
            o.dataDir = dir.string();
            o.locale = "en_US";
            o.quietLog = true;
            o.seed = 3;
            o.adSeconds = 0;
            o.width = size.w;
            o.height = size.h;
            tess::ScriptRunner r(o);
            std::string opened = ask(r, "frames 40");
            if (opened != "ok\n") {
                if (std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open: " << opened;
                GTEST_SKIP() << "no display for SDL (run under xvfb-run): " << opened;
            }
            std::set<std::string> seen;
            auto check = [&](const std::string& screen) {
                ask(r, "frames 2");
                int ww = 0, wh = 0;
                const std::vector<Area> areas = controls(r, ww, wh);
                EXPECT_EQ(ww, size.w);
                EXPECT_EQ(wh, size.h);
                // The game area: a 9:16 column, or taller where the window is.
                const double least = 72.0 * std::min(size.w / 540.0, size.h / 960.0) - 1;
                EXPECT_FALSE(areas.empty()) << screen;
                for (const Area& a : areas) {
                    seen.insert(a.name);
                    EXPECT_GE(std::min(a.w, a.h), least) << screen << ": " << a.name << " " << a.w << "x" << a.h;
                }
            };
            check("home");
            ask(r, "tap SettingsButton");
            ask(r, "frames 30");
            check("settings");
            for (const char* dropdown : {"LanguageDropdown", "ThemeDropdown"}) {
                ask(r, std::string("tap ") + dropdown);
                check(dropdown);
                ask(r, std::string("tap ") + dropdown);
            }
            ask(r, "tap SettingsCloseButton");
            ask(r, "frames 30");
            ask(r, "tap MenuButton");
            ask(r, "frames 30");
            check("menu");
            ask(r, "tap MenuCloseButton");
            ask(r, "frames 30");
            ask(r, "tap PlayButton");
            tess::GameDriver d(*r.app());
            ASSERT_TRUE(d.waitFor([&] { return tess::testing::handDealt(d); }, 600));
            check("game");
            ask(r, "tap PauseButton");
            ask(r, "frames 30");
            check("pause");
            ask(r, "tap ResumeButton");
            ask(r, "frames 30");
            for (int guard = 0; guard < 400 && d.board() && !d.board()->isGameOver; ++guard) {
                auto shapes = tess::testing::playableShapes(*d.board());
                tess::PlayerMove m = shapes.empty()
                                         ? tess::PlayerMove{}
                                         : tess::testing::fillingMove(tess::testing::boardOf(*d.board()), shapes);
                if (m.slot < 0)
                    ask(r, "frames 1");
                else
                    ask(r, "place " + std::to_string(m.slot) + " " + std::to_string(m.x) + " " + std::to_string(m.y));
            }
            ASSERT_TRUE(d.waitFor([&] { return d.controlShown("PlayAgainButton"); }, 1200));
            ask(r, "frames 60");
            check("score");
            // The small ones the checks are for were all there.
            for (const char* name : {"SettingsCloseButton", "MenuCloseButton", "PauseButton", "ScoreHomeButton",
                                     "RateButton", "Item 0", "Tray0", "Tray1", "Tray2"})
                EXPECT_TRUE(seen.count(name)) << name;
        }
        std::filesystem::remove_all(dir);
    }
}
