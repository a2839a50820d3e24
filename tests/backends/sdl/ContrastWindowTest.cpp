// Every text of every screen, in every look, against what is drawn behind it: the frame is drawn
// once as it is and once without its texts, and each text's pixels are held to 4.5:1 against
// the pixels under them (3:1 from 24 px). The screenshots are kept for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "SdlTestSupport.h"
#include "app/GameDriver.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "game/board/GameController.h"
#include "scenarios/Players.h"
#include "scenarios/StartedGame.h"

namespace {

std::string ask(tess::ScriptRunner& r, const std::string& command) {
    std::ostringstream out;
    r.execute(command, out);
    return out.str();
}

double linear(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(sdltest::Rgb p) { return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b); }

double contrast(sdltest::Rgb a, sdltest::Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

struct Measured {
    std::string where;
    double ratio = 0;  // the weakest of the text's pixels (its 5th percentile)
    double needed = 0;
    int pixels = 0;
};

// Draws the frame last shown again without its texts, and measures each opaque text of it.
std::vector<Measured> measure(tess::ScriptRunner& r, const std::string& screen) {
    const eng::DrawList shown = r.app()->engine().lastDrawList();
    const std::string with = sdltest::shotPath("contrast-" + screen + ".png");
    const std::string without = sdltest::shotPath("contrast-" + screen + "-plain.png");
    eng::DrawList copy = shown;
    r.app()->backend().present(copy);
    EXPECT_TRUE(r.app()->backend().screenshot(with));
    eng::DrawList plain = shown;
    std::erase_if(plain.items, [](const eng::DrawItem& i) { return i.kind == eng::DrawKind::Text; });
    r.app()->backend().present(plain);
    EXPECT_TRUE(r.app()->backend().screenshot(without));
    eng::DrawList again = shown;
    r.app()->backend().present(again);

    sdltest::Picture a(with), b(without);
    std::vector<Measured> out;
    if (!a.ok() || !b.ok() || a.width() != shown.screen.x || a.height() != shown.screen.y) {
        ADD_FAILURE() << screen << ": the screenshots did not come out at the screen's size";
        return out;
    }
    // A text under a shade or a panel drawn later is not there to be read.
    auto covered = [&](std::size_t k) {
        const eng::DrawItem& t = shown.items[k];
        const eng::Vec2 c{t.rect.x + t.rect.w / 2, t.rect.y + t.rect.h / 2};
        for (std::size_t j = k + 1; j < shown.items.size(); ++j) {
            const eng::DrawItem& o = shown.items[j];
            if (o.kind == eng::DrawKind::Sprite && o.space == eng::DrawSpace::Screen && o.color.a >= 0.5f &&
                o.rect.contains(c))
                return true;
        }
        return false;
    };
    for (std::size_t k = 0; k < shown.items.size(); ++k) {
        const eng::DrawItem& i = shown.items[k];
        if (i.kind != eng::DrawKind::Text || i.space != eng::DrawSpace::Screen || i.color.a < 0.99f ||
            i.text.empty() || covered(k))
            continue;
        const sdltest::Rgb t{byte(i.color.r), byte(i.color.g), byte(i.color.b)};
        const int x0 = std::max(0, static_cast<int>(i.rect.x)), x1 = std::min(a.width(), static_cast<int>(i.rect.x + i.rect.w));
        const int top = std::max(0, static_cast<int>(static_cast<float>(shown.screen.y) - i.rect.y - i.rect.h));
        const int bottom = std::min(a.height(), static_cast<int>(static_cast<float>(shown.screen.y) - i.rect.y));
        std::vector<double> ratios;
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x) {
                const sdltest::Rgb p = a.at(x, y), q = b.at(x, y);
                const bool drawn = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
                const bool core = std::abs(p.r - t.r) <= 12 && std::abs(p.g - t.g) <= 12 && std::abs(p.b - t.b) <= 12;
                if (drawn && core) ratios.push_back(contrast(p, q));
            }
        Measured m;
        m.where = screen + ": " + i.object + " \"" + i.text + "\"";
        m.needed = i.fontSize >= 24 ? 3.0 : 4.5;
        m.pixels = static_cast<int>(ratios.size());
        if (!ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            m.ratio = ratios[ratios.size() / 20];
        }
        out.push_back(m);
    }
    return out;
}

}  // namespace

TEST(ContrastWindow, EveryTextOfEveryScreenStandsOutInEveryLook) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* theme : {"light", "dark", "contrast"}) {
        SCOPED_TRACE(theme);
        const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                          ("tessarine-contrast-" + std::to_string(::getpid()) + "-" + theme);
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
            tess::ScriptRunner r(o);
            std::string opened = ask(r, "frames 40");
            if (opened != "ok\n") {
                if (std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open: " << opened;
                GTEST_SKIP() << "no display for SDL (run under xvfb-run): " << opened;
            }
            ASSERT_EQ(ask(r, std::string("set theme ") + theme), "ok\n");
            std::vector<Measured> all;
            auto look = [&](const std::string& screen) {
                ask(r, "frames 2");
                for (Measured& m : measure(r, std::string(theme) + "-" + screen)) all.push_back(std::move(m));
            };
            look("home");
            ask(r, "tap SettingsButton");
            ask(r, "frames 30");
            look("settings");
            ask(r, "tap ThemeDropdown");
            ask(r, "frames 5");
            look("look-list");
            ask(r, "tap ThemeDropdown");
            ask(r, "tap SettingsCloseButton");
            ask(r, "frames 30");
            ask(r, "tap MenuButton");
            ask(r, "frames 30");
            look("menu");
            ask(r, "tap MenuCloseButton");
            ask(r, "frames 30");
            ask(r, "tap PlayButton");
            tess::GameDriver d(*r.app());
            ASSERT_TRUE(d.waitFor([&] { return tess::testing::handDealt(d); }, 600));
            look("game");
            ask(r, "tap PauseButton");
            ask(r, "frames 30");
            look("pause");
            ask(r, "tap ResumeButton");
            ask(r, "frames 30");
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
            ask(r, "frames 150");
            look("game-over");
            ASSERT_TRUE(d.waitFor([&] { return d.controlShown("PlayAgainButton"); }, 1200));
            ask(r, "frames 240");
            look("score");
            int measured = 0;
            for (const Measured& m : all) {
                EXPECT_GT(m.pixels, 0) << m.where << " draws no pixel of its own colour";
                if (m.pixels == 0) continue;
                EXPECT_GE(m.ratio, m.needed) << m.where;
                ++measured;
            }
            EXPECT_GT(measured, 20);
        }
        std::filesystem::remove_all(dir);
    }
}
