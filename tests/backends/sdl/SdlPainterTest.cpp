// The painter on its own, on each renderer: an item draws no pixel outside the reach it answers
// (the compositor draws again only there), and a pass over an area touches nothing outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SdlTestSupport.h"
#include "backends/sdl/SdlPainter.h"

using sdltest::item;

namespace {

const eng::Sprite square{"square", {0, 0, 160, 160}}, panel{"board_back", {0, 0, 128, 128}},
    bar{"bar_fill", {0, 0, 128, 64}}, bubble{"bubble", {0, 0, 128, 128}};

struct Window {
    const char* renderer;
    std::unique_ptr<eng::SdlBackend> backend;
};

std::vector<Window> windows() {
    std::vector<Window> out;
    out.push_back({"default", sdltest::openHidden(540, 960)});
    out.push_back({"software", sdltest::openHiddenSoftware(540, 960)});
    return out;
}

bool software(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint32_t> p;
    std::uint32_t at(int x, int y) const { return p[static_cast<std::size_t>(y * w + x)]; }
};

Pixels read(SDL_Renderer* r) {
    Pixels out;
    SDL_GetRendererOutputSize(r, &out.w, &out.h);
    out.p.assign(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h), 0);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.p.data(), out.w * 4);
    return out;
}

// The largest difference of a colour level between two pixels.
int difference(std::uint32_t a, std::uint32_t b) {
    const auto* x = reinterpret_cast<const std::uint8_t*>(&a);
    const auto* y = reinterpret_cast<const std::uint8_t*>(&b);
    return std::max({std::abs(x[0] - y[0]), std::abs(x[1] - y[1]), std::abs(x[2] - y[2])});
}

eng::DrawList withCamera(std::vector<eng::DrawItem> items) {
    eng::DrawList list;
    list.hasCamera = true;
    list.camera.halfHeight = 5;
    list.camera.aspect = 540.0f / 960.0f;
    list.items = std::move(items);
    return list;
}

eng::DrawItem text(const std::string& s, eng::Rect box, eng::TextAlign align) {
    eng::DrawItem t;
    t.kind = eng::DrawKind::Text;
    t.space = eng::DrawSpace::Screen;
    t.rect = box;
    t.color = eng::Color::white();
    t.text = s;
    t.fontSize = 90;
    t.align = align;
    return t;
}

TEST(SdlPainter, AnItemDrawsNoPixelOutsideItsReach) {
    auto backends = windows();
    if (!backends[0].backend && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open";
    if (!backends[0].backend) GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
    eng::DrawItem flipped = item(eng::DrawSpace::World, &square, {1.3f, 2.2f, -1.7f, 1.1f}, eng::Color::white());
    eng::DrawItem half = item(eng::DrawSpace::Screen, &bar, {60.3f, 200.6f, 300, 48}, eng::Color::white());
    half.fill = 0.55f;
    eng::DrawItem glow;
    glow.kind = eng::DrawKind::Particle;
    glow.rect = {-1.05f, -3.3f, 0.8f, 0.8f};
    glow.color = eng::Color::white();
    glow.additive = true;
    const std::pair<const char*, eng::DrawItem> items[] = {
        {"a picture at a fractional place",
         item(eng::DrawSpace::World, &square, {-2.13f, 0.37f, 1.41f, 0.93f}, eng::Color::white())},
        {"a flipped picture", flipped},
        {"a nine-slice", item(eng::DrawSpace::World, &panel, {-2.5f, -2.3f, 5, 3.3f}, eng::Color::white())},
        {"a nine-slice filled half way", half},
        {"a plain rectangle", item(eng::DrawSpace::Screen, nullptr, {20.5f, 700.2f, 90, 31}, eng::Color::white())},
        {"a particle's glow", glow},
        {"a text in its box", text("1200", {70, 760, 400, 120}, eng::TextAlign::Center)},
        {"a text wider than its box, shrunk", text("a long translation", {40, 500, 120, 60}, eng::TextAlign::Left)},
        {"a text overflowing its box's height", text("9", {300, 80, 200, 20}, eng::TextAlign::Right)},
    };
    for (auto& [renderer, b] : backends) {
        ASSERT_TRUE(b) << renderer;
        eng::SdlPainter painter(b->renderer(), b->art(), b->text(), software(b->renderer()));
        const eng::SdlViewport& vp = b->viewport();
        painter.setGameArea({vp.x(), vp.y(), vp.width(), vp.height()});
        for (const auto& [what, one] : items) {
            const eng::DrawList list = withCamera({one});
            painter.render(list, {});
            const Pixels drawn = read(b->renderer());
            // The pixels it lit, in the game area's pixels.
            int x0 = drawn.w, y0 = drawn.h, x1 = -1, y1 = -1;
            for (int y = 0; y < drawn.h; ++y)
                for (int x = 0; x < drawn.w; ++x)
                    if (difference(drawn.at(x, y), 0) > 0) {
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                    }
            ASSERT_GE(x1, 0) << renderer << ": " << what << " draws something";
            const SDL_Rect lit{x0 - vp.x(), y0 - vp.y(), x1 - x0 + 1, y1 - y0 + 1};
            const SDL_Rect reach = painter.reach(one, painter.view(list));
            SDL_Rect both;
            EXPECT_TRUE(SDL_IntersectRect(&lit, &reach, &both) && SDL_RectEquals(&both, &lit))
                << renderer << ": " << what << " lit " << lit.x << "," << lit.y << " " << lit.w << "x" << lit.h
                << ", reach " << reach.x << "," << reach.y << " " << reach.w << "x" << reach.h;
        }
    }
}

TEST(SdlPainter, APassOverAnAreaDrawsItAsAWholeFrameWouldAndLeavesTheRest) {
    auto backends = windows();
    if (!backends[0].backend && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open";
    if (!backends[0].backend) GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
    const eng::Sprite background{"background", {0, 0, 720, 1280}};
    const auto scene = [&](float shift) {
        eng::DrawItem score = text(shift > 0 ? "1250" : "1200", {70, 760, 400, 120}, eng::TextAlign::Center);
        score.color = {1, 0.8f, 0.2f, 1};
        eng::DrawItem drift = item(eng::DrawSpace::World, &bubble, {-2 + shift, -1, 1.2f, 1.2f}, {1, 1, 1, 0.4f});
        eng::DrawItem half = item(eng::DrawSpace::Screen, &bar, {60, 860, 300, 48}, eng::Color::white());
        half.fill = 0.5f;
        return withCamera({item(eng::DrawSpace::Screen, &background, {0, 0, 540, 960}, eng::Color::white()), drift,
                           item(eng::DrawSpace::World, &panel, {-2.5f + shift, -2.3f, 5, 5}, eng::Color::white()),
                           item(eng::DrawSpace::World, &square, {-1 - shift, 0, 0.9f, 0.9f}, eng::Color::white()), half,
                           score});
    };
    const eng::DrawList before = scene(0), after = scene(0.35f);
    for (auto& [renderer, b] : backends) {
        ASSERT_TRUE(b) << renderer;
        eng::SdlPainter painter(b->renderer(), b->art(), b->text(), software(b->renderer()));
        const eng::SdlViewport& vp = b->viewport();
        painter.setGameArea({vp.x(), vp.y(), vp.width(), vp.height()});
        // Drawn in a few frames first: on the software renderer the pictures are then drawn
        // from copies kept at their size, whose pixels do not depend on where a pass is cut
        // (SDL's own scaling samples a cut picture a little differently).
        for (std::uint64_t frame = 1; frame <= 3; ++frame) {
            painter.setFrame(frame);
            painter.render(before, {});
            painter.render(after, {});
        }
        const Pixels whole = read(b->renderer());
        painter.render(before, {});
        const Pixels old = read(b->renderer());
        // Across the panel's edge, the square and the decoration; the bar and a part of the score.
        const std::vector<SDL_Rect> areas{{20, 330, 220, 260}, {40, 40, 180, 100}};
        for (const SDL_Rect& area : areas) painter.render(after, {.area = &area});
        const Pixels mixed = read(b->renderer());
        int inside = 0, outside = 0;
        for (int y = 0; y < mixed.h; ++y)
            for (int x = 0; x < mixed.w; ++x) {
                const SDL_Point p{x - vp.x(), y - vp.y()};
                const bool in = std::any_of(areas.begin(), areas.end(),
                                            [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r) == SDL_TRUE; });
                if (in)
                    inside = std::max(inside, difference(mixed.at(x, y), whole.at(x, y)));
                else
                    outside = std::max(outside, difference(mixed.at(x, y), old.at(x, y)));
            }
        EXPECT_LE(inside, 2) << renderer << ": inside the areas, as the new frame drawn whole";
        EXPECT_EQ(outside, 0) << renderer << ": outside them, as the old frame";
        int moved = 0;
        for (std::size_t k = 0; k < whole.p.size(); ++k) moved = std::max(moved, difference(whole.p[k], old.p[k]));
        EXPECT_GT(moved, 20) << renderer << ": the two frames differ";
    }
}

}  // namespace
