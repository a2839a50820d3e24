// The first window on a display: the largest 9:16 window that fits, centred, and the place it
// had when it closed when that still lies on the display.
#include <gtest/gtest.h>

#include <filesystem>

#include "SdlTestSupport.h"
#include "backends/sdl/SdlWindowFit.h"

using eng::SdlWindowFit;
using eng::WindowPlace;

TEST(WindowFit, TheFirstWindowIsTheLargestNineBySixteenThatFitsTheUsableArea) {
    struct Case {
        const char* display;
        WindowPlace usable, want;
    };
    for (const Case& c : {
             // A laptop: 768 high less a 28-pixel panel; the usual 960 does not fit.
             Case{"1366x768", {0, 28, 1366, 740}, {488, 52, 389, 692}},
             // A 4K screen holds twice the usual size.
             Case{"3840x2160", {0, 48, 3840, 2112}, {1380, 144, 1080, 1920}},
             // A desktop screen keeps the usual size, centred.
             Case{"1920x1080", {0, 0, 1920, 1040}, {690, 40, 540, 960}},
             // A narrow portrait screen: the width decides.
             Case{"400x2000", {0, 0, 400, 2000}, {0, 644, 400, 711}},
         }) {
        SCOPED_TRACE(c.display);
        const WindowPlace got = SdlWindowFit::first(c.usable);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_LE(got.y + got.height, c.usable.y + c.usable.height);
    }
}

TEST(WindowFit, AKeptPlaceIsTakenOnlyWhileItLiesOnTheDisplay) {
    const WindowPlace display{0, 0, 1366, 740};
    struct Case {
        WindowPlace kept;
        bool fits;
    };
    for (const Case& c : {Case{{100, 40, 389, 692}, true}, Case{{1300, 40, 389, 692}, false},
                          Case{{5000, 40, 389, 692}, false}, Case{{100, -30, 389, 692}, false},
                          Case{{100, 40, 0, 692}, false}})
        EXPECT_EQ(SdlWindowFit::stillFits(c.kept, display), c.fits) << c.kept.x << "," << c.kept.y;
}

TEST(WindowFit, AWindowThatFitsTheDisplayComesBackAtItsLastSize) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "tessarine-window-place";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto open = [&] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        eng::SdlBackend::Options o;
        o.hidden = true;
        o.vsync = false;
        o.audio = false;
        o.fitDisplay = true;
        o.dataDir = dir.string();
        std::string error;
        return eng::SdlBackend::create(o, &error);
    };
    {
        auto b = open();
        if (!b && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open";
        if (!b) GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
        SDL_Rect usable{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        const WindowPlace first = SdlWindowFit::first({usable.x, usable.y, usable.w, usable.h});
        int w = 0, h = 0;
        SDL_GetWindowSize(b->window(), &w, &h);
        EXPECT_EQ(w, first.width);
        EXPECT_EQ(h, first.height);
        SDL_SetWindowSize(b->window(), 450, 800);
    }
    auto again = open();
    ASSERT_TRUE(again);
    int w = 0, h = 0;
    SDL_GetWindowSize(again->window(), &w, &h);
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 800);
    again.reset();
    std::filesystem::remove_all(dir);
}
