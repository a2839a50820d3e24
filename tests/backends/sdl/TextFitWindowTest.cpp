// The window in German and in Polish: on the home, settings, pause, game and score screens every
// text the window draws, measured by the window's own font library, lies inside its box and on
// the screen. The screenshots are kept for a look.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include <unistd.h>

#include "SdlTestSupport.h"
#include "app/GameDriver.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "game/board/GameController.h"
#include "scenarios/Players.h"
#include "scenarios/StartedGame.h"

namespace {

// Drives the game by script commands in a hidden SDL window, once per locale, and stops at six
// screens to measure the texts drawn there. Each command goes through ask, which returns the
// printed reply; the test reads it where success matters and drops it elsewhere. At a stop two
// frames are run, a screenshot is saved and checkTexts goes through the engine's last draw list.
// The stops build on one another, since each screen is reached from the one before, so their order
// can't be changed freely.
std::string ask(tess::ScriptRunner& r, const std::string& command) {
    std::ostringstream out;
    r.execute(command, out);
    return out.str();
}

// Every text of the frame last drawn, against its box and the screen; answers how many.
int checkTexts(tess::ScriptRunner& r, const std::string& screen) {
    const eng::DrawList& list = r.app()->engine().lastDrawList();
    std::optional<std::string> font = r.app()->backend().readAsset("fonts/DejaVuSans-Bold.ttf");
    // Measuring needs SDL_ttf to be initialised already; nothing here does it. If that or the font
    // is lacking, the failure is recorded and no text is counted.
    EXPECT_TRUE(font && TTF_WasInit());
    if (!font || !TTF_WasInit()) return 0;
    int n = 0;
    for (const eng::DrawItem& i : list.items) {
        // Only texts in screen space are measured, because their boxes are compared with the
        // screen's size. Those with an alpha below 0.02 can hardly be seen and are passed over.
        if (i.kind != eng::DrawKind::Text || i.space != eng::DrawSpace::Screen || i.color.a < 0.02f) continue;
        // SDL_RWFromConstMem does not copy the bytes, so font has to outlive f. The 1 hands the
        // stream over to SDL_ttf, which frees it.
        TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(font->data(), static_cast<int>(font->size())), 1,
                                     static_cast<int>(std::lround(i.fontSize)));
        if (!f) continue;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, i.text.c_str(), &w, &h);
        TTF_CloseFont(f);
        // The text is taken as centred in its box. With a box at x 100, 200 wide, and a text 180
        // wide, cx is 200 and the text reaches from 110 to 290.
        const float cx = i.rect.x + i.rect.w / 2;
        const std::string where = screen + ": " + i.object + " \"" + i.text + "\"";
        // The tighter of box edge and screen edge counts, with 1 to spare for rounding: a box
        // starting at -20 still holds its text to -1 or more.
        EXPECT_GE(cx - static_cast<float>(w) / 2, std::max(i.rect.x, 0.0f) - 1) << where;
        EXPECT_LE(cx + static_cast<float>(w) / 2, std::min(i.rect.x + i.rect.w, static_cast<float>(list.screen.x)) + 1)
            << where;
        EXPECT_LE(static_cast<float>(h), i.rect.h + 1) << where;
        ++n;
    }
    return n;
}

}  // namespace

TEST(TextFitWindow, EveryTextOfEveryScreenLiesInsideItsBoxInGermanAndPolish) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* locale : {"de_DE", "pl_PL"}) {
        SCOPED_TRACE(locale);
        const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                          ("tessarine-fit-" + std::to_string(::getpid()) + "-" + locale);
        std::filesystem::remove_all(dir);
        {
            tess::AppOptions o;
            o.backend = "sdl";
            o.hiddenWindow = true;
            o.uncappedFrames = true;
            o.frameSeconds = 1.0 / 60.0;
            o.dataDir = dir.string();
            o.locale = locale;
            o.quietLog = true;
            o.seed = 3;
            o.adSeconds = 2;
            tess::ScriptRunner r(o);
            std::string opened = ask(r, "frames 40");
            if (opened != "ok\n") {
                if (std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open: " << opened;
                GTEST_SKIP() << "no display for SDL (run under xvfb-run): " << opened;
            }
            int texts = 0;
            auto shot = [&](const std::string& name) {
                ask(r, "frames 2");
                ASSERT_EQ(ask(r, "screenshot " + sdltest::shotPath("fit-" + name + "-" + locale + ".png")), "ok\n");
                texts += checkTexts(r, name);
            };
            shot("home");
            ask(r, "tap SettingsButton");
            ask(r, "frames 30");
            shot("settings");
            ask(r, "tap SettingsCloseButton");
            ask(r, "tap PlayButton");
            tess::GameDriver d(*r.app());
            ASSERT_TRUE(d.waitFor([&] { return tess::testing::handDealt(d); }, 600));
            ask(r, "tap PauseButton");
            ask(r, "frames 30");
            shot("pause");
            ask(r, "tap ResumeButton");
            // The losing player fills the board until the tray fits nowhere.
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
            ask(r, "frames 30");
            shot("game-over");
            ASSERT_TRUE(d.waitFor([&] { return r.app()->engine().inputBlocked(); }, 900)) << "the advert comes up";
            ask(r, "frames 30");
            shot("advert");
            ASSERT_TRUE(d.waitFor([&] { return d.controlShown("PlayAgainButton"); }, 900));
            ask(r, "frames 150");
            shot("score");
            EXPECT_GT(texts, 15);
        }
        std::filesystem::remove_all(dir);
    }
}
