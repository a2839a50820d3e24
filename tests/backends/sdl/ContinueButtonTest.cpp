// A game left mid-game in a window: on the next start the home screen's Play button says
// Continue, in German and in Polish, at its full size inside the button.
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
#include "scenarios/StartedGame.h"

namespace {

// Runs the application twice over one data folder and checks the home screen of the second run.
// The first run starts a game, places a block and is destroyed mid-game; the second finds what
// that left behind. Commands go in as script lines and their answers come back as text to compare,
// while the driver and the last draw list give what the checks need beyond that text.
std::string ask(tess::ScriptRunner& r, const std::string& command) {
    std::ostringstream out;
    r.execute(command, out);
    return out.str();
}

// Both runs of a language get equal options, so a different word on the button can only come from
// what the folder holds.
tess::AppOptions windowOptions(const std::string& dataDir, const std::string& locale) {
    tess::AppOptions o;
    o.backend = "sdl";
    o.hiddenWindow = true;
    o.uncappedFrames = true;
    o.frameSeconds = 1.0 / 60.0;
    o.dataDir = dataDir;
    o.locale = locale;
    o.quietLog = true;
    o.seed = 3;
    return o;
}

}  // namespace

TEST(ContinueButton, AfterAStopMidGameTheHomeScreenSaysContinueAndTheWordFitsItsButton) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Case {
        const char* locale;
        const char* word;
    };
    for (Case c : {Case{"de_DE", "Fortsetzen"}, Case{"pl_PL", "Kontynuuj"}}) {
        SCOPED_TRACE(c.locale);
        const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                          ("tessarine-continue-" + std::to_string(::getpid()) + "-" + c.locale);
        std::filesystem::remove_all(dir);
        {
            tess::ScriptRunner first(windowOptions(dir.string(), c.locale));
            std::string opened = ask(first, "frames 40");
            if (opened != "ok\n") {
                if (std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open: " << opened;
                GTEST_SKIP() << "no display for SDL (run under xvfb-run): " << opened;
            }
            ask(first, "tap PlayButton");
            tess::GameDriver d(*first.app());
            ASSERT_TRUE(d.waitFor([&] { return tess::testing::handDealt(d); }, 600));
            std::string placed;
            for (int x = 0; x < 8 && placed != "placed\nok\n"; ++x)
                for (int y = 0; y < 8 && placed != "placed\nok\n"; ++y)
                    placed = ask(first, "place " + std::to_string(d.board()->blockLocation.front().slot) + " " +
                                            std::to_string(x) + " " + std::to_string(y));
            ASSERT_EQ(placed, "placed\nok\n");
        }  // the window closes mid-game

        {  // the next start, closed before its folder goes
            tess::ScriptRunner again(windowOptions(dir.string(), c.locale));
            ask(again, "frames 40");
            EXPECT_NE(ask(again, "labels").find(std::string("PlayButton: ") + c.word), std::string::npos);
            const std::string path = sdltest::shotPath(std::string("home-continue-") + c.locale + ".png");
            ASSERT_EQ(ask(again, "screenshot " + path), "ok\n");
            EXPECT_TRUE(sdltest::Picture(path).ok());

            // The word at the size the label asks for, against the box the label has.
            const eng::DrawItem* item = nullptr;
            for (const auto& i : again.app()->engine().lastDrawList().items)
                if (i.kind == eng::DrawKind::Text && i.text == c.word) item = &i;
            ASSERT_NE(item, nullptr);
            std::optional<std::string> font = again.app()->backend().readAsset("fonts/DejaVuSans-Bold.ttf");
            // The window's own text drawing has the font library running.
            ASSERT_TRUE(font && TTF_WasInit());
            TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(font->data(), static_cast<int>(font->size())), 1,
                                         static_cast<int>(std::lround(item->fontSize)));
            ASSERT_NE(f, nullptr);
            int w = 0, h = 0;
            TTF_SizeUTF8(f, c.word, &w, &h);
            TTF_CloseFont(f);
            EXPECT_LE(static_cast<float>(w), std::abs(item->rect.w)) << "the word would be shrunk to fit";
            EXPECT_LE(static_cast<float>(h), std::abs(item->rect.h));
        }
        std::filesystem::remove_all(dir);
    }
}
