// A whole game in a real window: the script runner taps and drags through SDL's own event queue
// (home, play, drags that clear lines, game over, score screen, play again), writes screenshots,
// and the pictures are checked at known places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "SdlTestSupport.h"
#include "app/AutoPlayer.h"
#include "app/GameDriver.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "game/board/GameController.h"
#include "scenarios/Players.h"
#include "scenarios/StartedGame.h"

namespace {

using sdltest::Picture;
using sdltest::Rgb;

std::string ask(tess::ScriptRunner& r, const std::string& command) {
    std::ostringstream out;
    r.execute(command, out);
    return out.str();
}

bool answeredOk(const std::string& reply) {
    return reply.size() >= 3 && reply.compare(reply.size() - 3, 3, "ok\n") == 0;
}

// A frame that is black, or one flat colour, is a broken frame whatever else it shows.
void expectRealFrame(const Picture& p, const std::string& what, std::size_t minColours = 40) {
    ASSERT_TRUE(p.ok()) << what << ": no PNG written";
    std::set<int> colours;
    int brightest = 0;
    for (int y = 0; y < p.height(); y += 7)
        for (int x = 0; x < p.width(); x += 7) {
            Rgb c = p.at(x, y);
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            brightest = std::max(brightest, c.brightness());
        }
    EXPECT_GT(colours.size(), minColours) << what << ": a blank frame";
    EXPECT_GT(brightest, 300) << what << ": a black frame";
}

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Window shapes of phones: 9:16 and the taller 9:19.5.
struct WindowShape {
    int width, height;
    const char* name;
};

class WindowedGame : public ::testing::TestWithParam<WindowShape> {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dataDir_ = std::filesystem::path(::testing::TempDir()) / ("tessarine-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        tess::AppOptions o;
        o.backend = "sdl";
        o.hiddenWindow = true;
        o.uncappedFrames = true;
        o.frameSeconds = 1.0 / 60.0;
        o.dataDir = dataDir_.string();
        o.locale = "en_US";
        o.adSeconds = 0.5;
        o.quietLog = true;
        o.seed = 5;
        o.width = GetParam().width;
        o.height = GetParam().height;
        // The OpenGL renderer even where the game would pick SDL's software one: its partial
        // frames are held to the whole frame within 2 levels (the software renderer's tinted
        // copies round differently in a few pixels).
        o.renderer = "opengl";
        runner_ = std::make_unique<tess::ScriptRunner>(o);
        std::string first = ask(*runner_, "frames 1");
        if (!answeredOk(first)) {
            if (std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open: " << first;
            GTEST_SKIP() << "no display for SDL (run under xvfb-run): " << first;
        }
        driver_ = std::make_unique<tess::GameDriver>(*runner_->app());
        backend_ = dynamic_cast<eng::SdlBackend*>(&runner_->app()->backend());
        ASSERT_NE(backend_, nullptr);
    }
    void TearDown() override {
        driver_.reset();
        runner_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    // The board's start animation has ended and the first hand is in the tray.
    bool handDealt() {
        return driver_->waitFor([&] { return tess::testing::handDealt(*driver_); }, 600);
    }

    void run(const std::string& command) { ASSERT_TRUE(answeredOk(ask(*runner_, command))) << command; }

    // Writes the current frame through the script runner and reads it back.
    std::unique_ptr<Picture> shot(const std::string& name, std::size_t minColours = 40) {
        std::string path = sdltest::shotPath(std::string("game-") + GetParam().name + "-" + name + ".png");
        EXPECT_TRUE(answeredOk(ask(*runner_, "screenshot " + path))) << name;
        auto p = std::make_unique<Picture>(path);
        expectRealFrame(*p, name, minColours);
        // The screenshot draws the frame whole; the window drew it only where it changed, over
        // the frames before: the two are the same picture.
        std::vector<std::uint32_t> shown;
        int w = 0, h = 0;
        if (p->ok() && backend_->shownPicture(shown, w, h) && w == p->width() && h == p->height()) {
            int worst = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const auto* c = reinterpret_cast<const std::uint8_t*>(&shown[static_cast<std::size_t>(y * w + x)]);
                    Rgb q = p->at(x, y);
                    worst = std::max({worst, std::abs(c[0] - q.r), std::abs(c[1] - q.g), std::abs(c[2] - q.b)});
                }
            EXPECT_LE(worst, 2) << name << ": the picture in the window differs from the frame drawn whole";
        }
        return p;
    }

    // Engine screen points (pixels, y up, inside the letterboxed view) to picture pixels.
    Rgb pixelAtScreen(const Picture& p, eng::Vec2 s) const {
        const eng::SdlViewport& vp = backend_->viewport();
        int x = static_cast<int>(s.x) + vp.x();
        int y = vp.height() - static_cast<int>(s.y) + vp.y();
        return p.at(std::clamp(x, 0, p.width() - 1), std::clamp(y, 0, p.height() - 1));
    }
    Rgb pixelAtWorld(const Picture& p, eng::Vec3 w) const {
        eng::Vec3 s = eng::Camera::main()->worldToScreen(w);
        return pixelAtScreen(p, {s.x, s.y});
    }
    Rgb tilePixel(const Picture& p, int x, int y) const { return pixelAtWorld(p, driver_->board()->tileCentre(x, y)); }

    std::filesystem::path dataDir_;
    std::unique_ptr<tess::ScriptRunner> runner_;
    std::unique_ptr<tess::GameDriver> driver_;
    eng::SdlBackend* backend_ = nullptr;
};

TEST_P(WindowedGame, PlaysAWholeGameThroughTheEventQueueAndDrawsEveryScreen) {
    run("frames 40");
    ASSERT_TRUE(driver_->controlShown("PlayButton"));
    shot("home");

    run("tap PlayButton");
    ASSERT_TRUE(handDealt());
    run("frames 30");
    auto empty = shot("empty-board");
    // The empty slots are drawn, all alike, and stand out from the background around the board.
    Rgb slot = tilePixel(*empty, 0, 0);
    for (auto [x, y] : {std::pair{7, 7}, {3, 4}, {7, 0}, {0, 7}})
        EXPECT_LT(distance(tilePixel(*empty, x, y), slot), 24);
    eng::Vec3 outside = driver_->board()->tileCentre(-2, 3);
    EXPECT_GT(distance(pixelAtWorld(*empty, outside), slot), 8) << "the board is not distinguishable";

    bool sawDrag = false, sawPlaced = false, sawGreyed = false;
    int moves = 0;
    while (moves < 400) {
        tess::GameController* gc = driver_->board();
        if (!gc || gc->isGameOver) break;
        auto tray = gc->trayBlocks();
        std::vector<std::pair<int, std::vector<eng::Vec3i>>> playable;
        for (auto& b : tray)
            if (b.clickable) playable.push_back({b.slot, b.coords});
        if (!sawGreyed && !playable.empty() && playable.size() < tray.size()) {
            // A greyed tray block looks unlike a playable one.
            auto p = shot("greyed");
            const tess::GameController::TrayBlockInfo *grey = nullptr, *live = nullptr;
            for (auto& b : tray) (b.clickable ? live : grey) = &b;
            EXPECT_GT(distance(pixelAtWorld(*p, grey->origin), pixelAtWorld(*p, live->origin)), 60);
            sawGreyed = true;
        }
        if (playable.empty()) {
            run("frames 1");
            continue;
        }
        tess::PlayerBoard before = tess::testing::boardOf(*driver_->board());
        // Good moves until a line has cleared and the screens have been seen; then the quickest
        // way to the end: fill the board from one corner and never complete a line.
        bool seenEnough = sawDrag && sawPlaced && sawGreyed;
        tess::PlayerMove m = seenEnough ? tess::testing::fillingMove(before, playable)
                                        : tess::chooseMove(before, playable);
        if (m.slot < 0) {
            run("frames 1");
            continue;
        }
        std::vector<eng::Vec3i> coords;
        for (auto& b : playable)
            if (b.first == m.slot) coords = b.second;
        if (!sawDrag && tess::testing::completesALine(before, coords, m.x, m.y)) {
            // Mid-drag over a drop that completes a line: the landing cells and the line light up.
            auto still = shot("before-drag");
            ASSERT_NE(driver_->hold(m.slot, m.x, m.y), nullptr);
            run("frames 2");
            auto drag = shot("mid-drag");
            auto c = coords.front();
            EXPECT_GT(distance(tilePixel(*drag, m.x + c.x, m.y + c.y), tilePixel(*still, m.x + c.x, m.y + c.y)), 60)
                << "the landing cell does not show";
            run("release");
            sawDrag = true;
        } else {
            std::ostringstream cmd;
            cmd << "place " << m.slot << ' ' << m.x << ' ' << m.y;
            ASSERT_EQ(ask(*runner_, cmd.str()), "placed\nok\n");
        }
        ++moves;
        if (!sawPlaced && driver_->board() && driver_->board()->totalLinesCleared == 0) {
            // A placed square shows on the board where the slot was.
            run("frames 20");
            auto p = shot("placed");
            auto c = coords.front();
            EXPECT_GT(distance(tilePixel(*p, m.x + c.x, m.y + c.y), slot), 80);
            sawPlaced = true;
        }
    }
    ASSERT_TRUE(sawDrag) << "no move completed a line";
    EXPECT_TRUE(sawPlaced);
    EXPECT_GT(driver_->board() ? driver_->board()->totalLinesCleared : 1, 0);
    // The game-over message grows in after a second; the first game always sets a new high
    // score, whose celebration follows.
    run("frames 110");
    shot("game-over");
    run("frames 120");
    shot("new-high-score");

    // The stand-in video advert covers the screen, then the score screen counts up.
    ASSERT_TRUE(driver_->waitFor([&] { return driver_->stateLine().starts_with("state AD "); }, 60 * 30));
    run("frames 6");
    shot("advert", 4);  // a plain card: dark, with its title, count-down and progress
    ASSERT_TRUE(driver_->waitFor([&] { return driver_->controlShown("PlayAgainButton"); }, 60 * 60));
    run("frames 150");
    auto score = shot("score");
    eng::GameObject* value = nullptr;
    for (eng::GameObject* go : runner_->app()->engine().ui().shownGraphics())
        if (go->name() == "ScoreValue") value = go;
    ASSERT_NE(value, nullptr);
    eng::Rect r = value->transform().worldRect();
    Rgb back = pixelAtScreen(*score, {r.x - 20, r.y - 20});
    int inked = 0;
    for (float y = r.y; y < r.y + r.h; y += 3)
        for (float x = r.x; x < r.x + r.w; x += 3) inked += distance(pixelAtScreen(*score, {x, y}), back) > 150;
    EXPECT_GT(inked, 50) << "the score text is blank";

    run("tap PlayAgainButton");
    ASSERT_TRUE(handDealt());
    run("frames 30");
    auto again = shot("play-again");
    for (int x = 0; x < 8; ++x) EXPECT_LT(distance(tilePixel(*again, x, x), slot), 24) << "the new board is not empty";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowedGame,
                         ::testing::Values(WindowShape{540, 960, "tall16"}, WindowShape{540, 1170, "tall19"}),
                         [](const ::testing::TestParamInfo<WindowShape>& shape) {
                             return std::string(shape.param.name);
                         });

}  // namespace
