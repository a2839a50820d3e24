// The looks: the palette's roles, the look and less motion kept in the additions' own file, and
// each look drawing the same shapes as the Light one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/services/Services.h"
#include "game/prefs/Preferences.h"
#include "app/GameDriver.h"
#include "game/board/GameController.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"
#include "scenes/SceneKit.h"
#include "scenes/Themes.h"

using tess::ScriptRunner;
using tess::testing::ask;
using tess::testing::quietOptions;
namespace palette = tess::scenes::palette;

namespace {

int byte(float v) { return static_cast<int>(std::lround(v * 255)); }

}  // namespace

TEST(Looks, EveryRoleOfThePaletteHasAColourOfItsOwnAndNoneIsPlainWhite) {
    // A look recolours by these colours: two roles sharing one would take the same colour in
    // every look, and plain white is every picture drawn as painted.
    const std::vector<eng::Color> roles{palette::background, palette::panel,     palette::panelEdge,
                                        palette::gold,       palette::text,      palette::dimText,
                                        palette::primary,    palette::onPrimary, palette::secondary,
                                        palette::onSecondary, palette::danger,   palette::shade,
                                        palette::listBack,   palette::listItem,  palette::listChosen,  palette::amazing,
                                        palette::awesome,    palette::highlight, palette::disabled};
    auto key = [](eng::Color c) { return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b); };
    std::vector<int> keys;
    for (eng::Color c : roles) keys.push_back(key(c));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    EXPECT_FALSE(std::binary_search(keys.begin(), keys.end(), 0xFFFFFF));
    // Every look gives every role a colour.
    for (tess::scenes::Theme t : {tess::scenes::Theme::Dark, tess::scenes::Theme::Contrast}) {
        const auto& look = tess::scenes::lookOf(t);
        for (eng::Color c : roles)
            EXPECT_TRUE(std::any_of(look.colours.begin(), look.colours.end(),
                                    [&](const tess::scenes::Recolour& r) { return key(r.light) == key(c); }))
                << "theme " << static_cast<int>(t) << " lacks role #" << std::hex << key(c);
    }
}

TEST(Looks, TheLookAndLessMotionAreKeptInTheAdditionsFileAndNeverInTheStore) {
    tess::testing::TempDataDir dir;
    {
        ScriptRunner r(quietOptions(dir.str()));
        ask(r, "frames 20");
        EXPECT_EQ(ask(r, "settings"), "music 1\nsound 1\nmotion 0\nlanguage EN\ntheme system\nvibrate 0\n");
        struct Bad {
            const char* command;
            const char* answer;
        };
        for (const Bad& b : {Bad{"set theme purple", "error theme cannot be purple\n"},
                             Bad{"set motion 2", "error motion cannot be 2\n"},
                             Bad{"set colour dark", "error no setting named colour (settings lists them)\n"},
                             Bad{"set language XX", "error no language XX\n"}})
            EXPECT_EQ(ask(r, b.command), b.answer) << b.command;
        EXPECT_EQ(ask(r, "set theme contrast"), "");
        EXPECT_EQ(ask(r, "set motion 1"), "");
        EXPECT_EQ(ask(r, "set sound 0"), "");
        EXPECT_EQ(ask(r, "settings"), "music 1\nsound 0\nmotion 1\nlanguage EN\ntheme contrast\nvibrate 0\n");
        EXPECT_EQ(tess::scenes::chosenTheme(), tess::scenes::Theme::Contrast);
        eng::Services* s = r.app()->engine().services();
        for (const char* key : {"theme", "reducedMotion"}) {
            EXPECT_FALSE(s->preferences->hasKey(key)) << key;
            EXPECT_TRUE(s->additions->hasKey(key)) << key;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "additions.dat"));
    ScriptRunner again(quietOptions(dir.str()));
    ask(again, "frames 20");
    // The sound switch is the run's own; the additions are kept.
    EXPECT_EQ(ask(again, "settings"), "music 1\nsound 1\nmotion 1\nlanguage EN\ntheme contrast\nvibrate 0\n");
}

TEST(Looks, EveryLookDrawsTheSameShapesInTheSamePlaces) {
    tess::testing::TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
    ask(r, "seed 5");
    ask(r, "frames 20");
    ask(r, "tap PlayButton");
    ask(r, "frames 60");
    ask(r, "place 0 3 3");
    ask(r, "frames 120");
    const eng::DrawList light = r.app()->engine().lastDrawList();
    ASSERT_GT(light.items.size(), 100u);
    for (tess::scenes::Theme t : {tess::scenes::Theme::Dark, tess::scenes::Theme::Contrast}) {
        eng::DrawList list = light;
        tess::scenes::restyle(list, t);
        ASSERT_EQ(list.items.size(), light.items.size());
        int repainted = 0;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const eng::DrawItem &a = light.items[i], &b = list.items[i];
            EXPECT_EQ(a.rect.x, b.rect.x);
            EXPECT_EQ(a.rect.w, b.rect.w);
            EXPECT_EQ(a.rect.y, b.rect.y);
            EXPECT_EQ(a.rect.h, b.rect.h);
            EXPECT_EQ(a.text, b.text);
            repainted += a.sprite != b.sprite || a.color.r != b.color.r || a.color.g != b.color.g;
            // A picture swapped for a look's own is the same size, so it stretches the same way.
            if (a.sprite && b.sprite) {
                EXPECT_EQ(a.sprite->rect.w / a.sprite->rect.h, b.sprite->rect.w / b.sprite->rect.h);
            }
        }
        // The background, the board, its cells and the texts at least.
        EXPECT_GT(repainted, 70) << static_cast<int>(t);
    }
}

TEST(Looks, LessMotionStillsTheDriftingBubbles) {
    for (const char* motion : {"0", "1"}) {
        SCOPED_TRACE(motion);
        tess::testing::TempDataDir dir;
        ScriptRunner r(quietOptions(dir.str()));
        ask(r, "frames 20");
        ask(r, std::string("set motion ") + motion);
        ask(r, "tap PlayButton");
        ask(r, "frames 30");
        auto bubbleY = [&r] {
            for (const eng::DrawItem& i : r.app()->engine().lastDrawList().items)
                if (i.object == "Bubble0") return i.rect.y;
            ADD_FAILURE() << "no bubble drawn";
            return 0.0f;
        };
        const float before = bubbleY();
        ask(r, "frames 120");
        if (motion[0] == '1')
            EXPECT_EQ(bubbleY(), before);
        else
            EXPECT_NEAR(bubbleY() - before, 0.2f, 0.01f);  // two seconds at a tenth of a unit a second
    }
}

TEST(Looks, InHighContrastTheLandingCellsAreRingedNotOnlyLighter) {
    tess::testing::TempDataDir dir;
    ScriptRunner r(quietOptions(dir.str()));
    ask(r, "seed 5");
    ask(r, "frames 20");
    ask(r, "set theme contrast");
    ask(r, "tap PlayButton");
    tess::GameDriver d(*r.app());
    ASSERT_TRUE(d.waitFor([&] { return tess::testing::handDealt(d); }, 600));
    const auto tray = d.board()->trayBlocks();
    ASSERT_FALSE(tray.empty());
    ASSERT_NE(d.hold(tray.front().slot, 2, 5), nullptr);
    ask(r, "frames 1");
    auto count = [&r](const char* sprite) {
        int n = 0;
        for (const eng::DrawItem& i : r.app()->engine().lastDrawList().items) n += i.sprite && i.sprite->name == sprite;
        return n;
    };
    // Every square of the held block marks its cell with the ringed picture.
    EXPECT_EQ(count("slot_preview_contrast"), static_cast<int>(tray.front().coords.size()));
    ask(r, "release");
    ask(r, "frames 2");
    EXPECT_EQ(count("slot_preview_contrast"), 0);
}
