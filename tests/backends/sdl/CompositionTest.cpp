// Frames drawn only where they changed, over the picture kept from the frame before, look
// exactly like the same frames drawn whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SdlTestSupport.h"

using sdltest::item;

namespace {

// The picture kept in the window against the same list drawn whole (the screenshot draws the
// last frame again from nothing): the largest difference of a colour level.
int largestDifference(eng::SdlBackend& b, const std::string& name) {
    std::vector<std::uint32_t> shown;
    int w = 0, h = 0;
    if (!b.shownPicture(shown, w, h)) return 999;
    std::string path = sdltest::shotPath(name);
    if (!b.screenshot(path)) return 999;
    sdltest::Picture whole(path);
    if (!whole.ok() || whole.width() != w || whole.height() != h) return 999;
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = shown[static_cast<std::size_t>(y * w + x)];
            sdltest::Rgb q = whole.at(x, y);
            // RGBA32 bytes in memory order: red first.
            const auto* c = reinterpret_cast<const std::uint8_t*>(&p);
            worst = std::max({worst, std::abs(c[0] - q.r), std::abs(c[1] - q.g), std::abs(c[2] - q.b)});
        }
    return worst;
}

// The windows a test draws in, one per renderer; empty when there is no display.
std::vector<std::pair<const char*, std::unique_ptr<eng::SdlBackend>>> windows() {
    std::vector<std::pair<const char*, std::unique_ptr<eng::SdlBackend>>> backends;
    backends.emplace_back("default", sdltest::openHidden(540, 960));
    backends.emplace_back("software", sdltest::openHiddenSoftware(540, 960));
    return backends;
}

const eng::Sprite background{"background", {0, 0, 720, 1280}}, panel{"board_back", {0, 0, 128, 128}},
    square{"square", {0, 0, 160, 160}}, bubble{"bubble", {0, 0, 128, 128}}, bar{"bar_fill", {0, 0, 128, 64}};

// A small game screen: the background, a drifting decoration (item 1), the board's back,
// five squares on it, the score and a bar.
eng::DrawList gameScreen(eng::SdlBackend& b) {
    eng::DrawList list;
    list.screen = b.screenSize();
    list.hasCamera = true;
    list.camera.halfHeight = 5;
    list.camera.aspect = 540.0f / 960.0f;
    list.items.push_back(item(eng::DrawSpace::Screen, &background, {0, 0, 540, 960}, eng::Color::white()));
    eng::DrawItem drift = item(eng::DrawSpace::World, &bubble, {-2, -1, 1.2f, 1.2f}, {1, 1, 1, 0.22f});
    drift.ambient = true;
    list.items.push_back(drift);
    // The board's back at full alpha: its body hides what is under it.
    list.items.push_back(item(eng::DrawSpace::World, &panel, {-2.5f, -2.3f, 5, 5}, eng::Color::white()));
    for (int i = 0; i < 5; ++i)
        list.items.push_back(item(eng::DrawSpace::World, &square,
                                  {-2.2f + 0.9f * static_cast<float>(i), -1, 0.9f, 0.9f}, eng::Color::white()));
    eng::DrawItem score;
    score.kind = eng::DrawKind::Text;
    score.space = eng::DrawSpace::Screen;
    score.rect = {70, 760, 400, 120};
    score.color = {1, 0.8f, 0.2f, 1};
    score.text = "1200";
    score.fontSize = 110;
    list.items.push_back(score);
    eng::DrawItem fill = item(eng::DrawSpace::Screen, &bar, {70, 100, 400, 40}, eng::Color::white());
    fill.fill = 0.4f;
    list.items.push_back(fill);
    return list;
}

TEST(SdlComposition, FramesDrawnWhereTheyChangedLookLikeFramesDrawnWhole) {
    auto backends = windows();
    if (!backends[0].second && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open";
    if (!backends[0].second) GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
    for (auto& [renderer, b] : backends) {
        ASSERT_TRUE(b) << renderer;
        eng::DrawList list = gameScreen(*b);
        eng::FrameInput in;
        // Left alone for a while first, so that the board's back and what lies on it are composed
        // once and drawn from that picture.
        for (int i = 0; i < 40; ++i) {
            b->beginFrame(in);
            b->present(list);
        }

        const std::pair<const char*, std::function<void(eng::DrawList&)>> changes[] = {
            {"a decoration drifts", [](eng::DrawList& l) { l.items[1].rect.y += 0.013f; }},
            {"a square moves a little", [](eng::DrawList& l) { l.items[4].rect.x += 0.037f; }},
            {"the score counts up, in a longer text", [](eng::DrawList& l) { l.items[8].text = "12345"; }},
            {"a glow is put in between",
             [&](eng::DrawList& l) {
                 eng::DrawItem glow = item(eng::DrawSpace::World, &bubble, {-1, -1.5f, 2, 2}, {1, 0.9f, 0.5f, 0.6f});
                 glow.additive = true;
                 l.items.insert(l.items.begin() + 5, glow);
             }},
            {"the glow fades", [](eng::DrawList& l) { l.items[5].color.a = 0.45f; }},
            {"the glow fades more",
             [](eng::DrawList& l) {
                 l.items[5].color = {1, 0.8f, 0.4f, 0.3f};
             }},
            {"a square crosses the board's edge", [](eng::DrawList& l) { l.items[7].rect.x = 2.1f; }},
            {"a square is taken out", [](eng::DrawList& l) { l.items.erase(l.items.begin() + 3); }},
            {"the bar fills", [](eng::DrawList& l) { l.items.back().fill = 0.7f; }},
            {"the panel fades", [](eng::DrawList& l) { l.items[2].color.a = 0.5f; }},
            {"a square leaves the screen", [](eng::DrawList& l) { l.items[3].rect.y = -40; }},
        };
        for (const auto& [what, change] : changes) {
            change(list);
            b->beginFrame(in);
            b->present(list);
            EXPECT_LE(largestDifference(*b, std::string("composition_") + renderer + ".png"), 2)
                << renderer << ": " << what;
        }
        EXPECT_GE(b->partialFrames(), 5u) << renderer << ": most changes are drawn where they happened";
    }
}

}  // namespace

namespace {

// A decoration drifting by less than a pixel a frame is drawn again once it has moved a whole
// pixel (two on a screen left alone), not on every frame; what else is drawn meanwhile shows it
// where it was drawn.
TEST(SdlComposition, ADecorationIsDrawnAgainOnceItHasMovedAWholePixel) {
    auto backends = windows();
    if (!backends[0].second && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open";
    if (!backends[0].second) GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
    for (auto& [renderer, b] : backends) {
        ASSERT_TRUE(b) << renderer;
        eng::DrawList list = gameScreen(*b);
        eng::FrameInput in;
        b->beginFrame(in);
        b->present(list);
        // 96 pixels to a world unit: each step is 0.38 of a pixel.
        const struct {
            const char* what;
            bool squareMoves;
            bool drawn;
        } steps[] = {
            {"0.38 pixels", false, false},
            {"0.77 pixels, a square over it moves", true, true},
            {"1.15 pixels", false, true},
            {"0.38 pixels past that", false, false},
        };
        for (const auto& step : steps) {
            list.items[1].rect.y += 0.004f;
            if (step.squareMoves) list.items[3].rect.y += 0.3f;
            const std::uint64_t drawn = b->renderedFrames();
            b->beginFrame(in);
            b->present(list);
            EXPECT_EQ(b->renderedFrames() - drawn, step.drawn ? 1u : 0u) << renderer << ": " << step.what;
            EXPECT_LE(largestDifference(*b, std::string("composition_drift_") + renderer + ".png"), 2)
                << renderer << ": " << step.what;
        }
        // Once the screen has been left alone for a second, the steps are two pixels.
        for (int i = 0; i < 70; ++i) {
            b->beginFrame(in);
            b->present(list);
        }
        const struct {
            const char* what;
            bool drawn;
        } idle[] = {{"idle, 0.77 pixels", false},
                    {"idle, 1.15 pixels", false},
                    {"idle, 1.54 pixels", false},
                    {"idle, 1.92 pixels", false},
                    {"idle, 2.3 pixels", true}};
        for (const auto& step : idle) {
            list.items[1].rect.y += 0.004f;
            const std::uint64_t drawn = b->renderedFrames();
            b->beginFrame(in);
            b->present(list);
            EXPECT_EQ(b->renderedFrames() - drawn, step.drawn ? 1u : 0u) << renderer << ": " << step.what;
        }
        EXPECT_LE(largestDifference(*b, std::string("composition_drift_") + renderer + ".png"), 2) << renderer;
    }
}

}  // namespace
