// A whole game screen drawn by the SDL backend: the picture to judge the art by, and its key colours.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace {

// Builds the draw list of a full game screen by hand, presents it once and probes the screenshot
// at three world points. Small helpers make world, screen and text items, and demoList adds them
// from the background up to the controls. The colour checks depend on the camera and the board
// rows set there, so changing either means choosing new probe points.
eng::Sprite sprite(const std::string& name, float w = 100, float h = 100) { return {name, {0, 0, w, h}}; }

// The draw items are given only the addresses of these sprites, so the struct must live until the
// list has been presented and the screenshot taken.
struct DemoSprites {
    eng::Sprite background = sprite("background", 720, 1280), boardBack = sprite("board_back"), slot = sprite("slot"),
                square = sprite("square"), shine = sprite("square_shine"), spark = sprite("spark"),
                glow = sprite("glow"), button = sprite("button", 200, 100), iconPlay = sprite("icon_play", 128, 128),
                iconPause = sprite("icon_pause", 128, 128), crown = sprite("crown", 128, 128),
                round = sprite("button_round", 128, 128), bubble = sprite("bubble", 128, 128),
                barBack = sprite("bar_back", 128, 64), barFill = sprite("bar_fill", 128, 64),
                logo = sprite("logo", 256, 256), star = sprite("star", 128, 128);
};

// No call below passes an order, so all world items share 0 and only their place in the list puts
// one over another.
eng::DrawItem world(const eng::Sprite* s, eng::Rect r, eng::Color c = eng::Color::white(), int order = 0) {
    eng::DrawItem i = sdltest::item(eng::DrawSpace::World, s, r, c);
    i.order = order;
    return i;
}

eng::DrawItem screen(const eng::Sprite* s, eng::Rect r, eng::Color c = eng::Color::white()) {
    return sdltest::item(eng::DrawSpace::Screen, s, r, c);
}

// Starts as a screen item without a sprite and is then turned into text, so the rect is in pixels
// like that of the other screen items.
eng::DrawItem label(std::string text, eng::Rect r, float size, eng::Color c = eng::Color::white(),
                    eng::TextAlign align = eng::TextAlign::Center) {
    eng::DrawItem i = screen(nullptr, r, c);
    i.kind = eng::DrawKind::Text;
    i.text = std::move(text);
    i.fontSize = size;
    i.align = align;
    return i;
}

// Board of 8x8 one-unit tiles, its lower-left tile at (-4, -3); the camera sees 9 x 16 units.
eng::DrawList demoList(const DemoSprites& sp, eng::Vec2i screenSize) {
    eng::DrawList list;
    list.screen = screenSize;
    list.hasCamera = true;
    list.camera.center = {0, 0};
    list.camera.halfHeight = 8;
    list.camera.aspect = static_cast<float>(screenSize.x) / static_cast<float>(screenSize.y);
    list.camera.background = eng::Color::bytes(20, 16, 60);
    auto& items = list.items;
    // At 540 x 960 the aspect is 0.5625 and the width 16 * 0.5625 = 9 units. Taking it from the
    // aspect lets the background span the view in a window of another shape too.
    float viewW = 16 * list.camera.aspect;
    items.push_back(world(&sp.background, {-viewW / 2, -8, viewW, 16}));
    items.push_back(world(&sp.bubble, {-4.3f, 5.6f, 0.9f, 0.9f}, {1, 1, 1, 0.8f}));
    items.push_back(world(&sp.bubble, {3.2f, -7.2f, 1.3f, 1.3f}, {1, 1, 1, 0.6f}));
    items.push_back(world(&sp.boardBack, {-4.25f, -3.25f, 8.5f, 8.5f}));
    const char* rows[8] = {
        "........",  // y = 7 (top)
        "..##....", "..##..#.",
        "SSSSSSSS",  // about to clear
        "#....###", "##...#..", "###..#..", "####.##.",
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The strings run from the top down while world y grows upwards, hence 7 - y. The S
            // row has index 3, so it is tile row 4 and covers world y from 1 to 2.
            eng::Rect r{-4.0f + static_cast<float>(x), -3.0f + static_cast<float>(7 - y), 1, 1};
            // The slot goes in first for every cell, so a square or shine added after it lies on
            // top.
            items.push_back(world(&sp.slot, r));
            char c = rows[y][x];
            if (c == '#') items.push_back(world(&sp.square, r));
            if (c == 'S') items.push_back(world(&sp.shine, r));
        }
    // The dragged block's landing cells.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{3, 0}, {4, 0}, {4, 1}})
        items.push_back(
            world(&sp.square, {-4.0f + static_cast<float>(x), -3.0f + static_cast<float>(y), 1, 1}, {1, 1, 1, 0.45f}));
    // Sparks along the shining row.
    for (int i = 0; i < 9; ++i) {
        // Nine sparks from x = -4.2 to -4.2 + 8 * 1.05 = 4.2, slightly past both board edges. The
        // sine keeps y between 0.6 and 1.8, around the S row.
        float x = -4.2f + static_cast<float>(i) * 1.05f, y = 1.2f + 0.6f * std::sin(static_cast<float>(i) * 2.1f);
        // Sizes repeat in threes: 0.35, 0.6, 0.85.
        float s = 0.35f + 0.25f * static_cast<float>(i % 3);
        // x and y are the centre, so the rect starts s to the left and below and is 2s wide. The
        // spark that follows has the same centre at half that width.
        eng::DrawItem g = world(&sp.glow, {x - s, y - s, 2 * s, 2 * s}, {1, 0.85f, 0.4f, 0.35f});
        g.kind = eng::DrawKind::Particle;
        g.additive = true;
        items.push_back(g);
        eng::DrawItem k = world(&sp.spark, {x - s / 2, y - s / 2, s, s}, {1, 0.95f, 0.7f, 1});
        k.kind = eng::DrawKind::Particle;
        k.additive = true;
        items.push_back(k);
    }
    // The tray: three blocks at 0.6 scale.
    auto block = [&](float ox, float oy, std::vector<std::pair<int, int>> cells, eng::Color c = eng::Color::white()) {
        for (auto [x, y] : cells)
            items.push_back(world(
                &sp.square, {ox + 0.6f * static_cast<float>(x), oy + 0.6f * static_cast<float>(y), 0.6f, 0.6f}, c));
    };
    block(-3.9f, -5.5f, {{0, 0}, {1, 0}, {0, 1}});
    // The tallest of the three: its cell (1, 2) starts at y = -5.9 + 2 * 0.6 = -4.7 and ends at
    // -4.1, clear of the board's back, which begins at -3.25.
    block(-0.9f, -5.9f, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}});
    block(2.3f, -5.2f, {{0, 0}, {1, 0}}, {0.45f, 0.45f, 0.55f, 1});  // greyed: fits nowhere

    // Screen items, pixels from the lower-left.
    float W = static_cast<float>(screenSize.x), H = static_cast<float>(screenSize.y), k = W / 540.0f;
    items.push_back(screen(&sp.round, {16 * k, H - 76 * k, 60 * k, 60 * k}, eng::Color::bytes(98, 84, 220)));
    // Centred sideways in the round button, as 16 + (60 - 30) / 2 = 31, and 2 pixels above its
    // middle.
    items.push_back(screen(&sp.iconPause, {31 * k, H - 59 * k, 30 * k, 30 * k}));
    items.push_back(label("1280", {0, H - 110 * k, W, 70 * k}, 58 * k));
    items.push_back(screen(&sp.crown, {W / 2 - 70 * k, H - 143 * k, 34 * k, 34 * k}));
    items.push_back(label("2450", {W / 2 - 30 * k, H - 145 * k, 200 * k, 36 * k}, 26 * k,
                          eng::Color::bytes(255, 199, 51), eng::TextAlign::Left));
    items.push_back(screen(&sp.barBack, {W / 2 - 150 * k, H - 170 * k, 300 * k, 14 * k}, {0.25f, 0.22f, 0.5f, 1}));
    eng::DrawItem bar = screen(&sp.barFill, {W / 2 - 150 * k, H - 170 * k, 300 * k, 14 * k},
                               eng::Color::bytes(255, 199, 51));
    // The bar has the same rect as its back, so the back stays visible where the bar is not
    // filled.
    bar.fill = 0.5f;
    items.push_back(bar);
    items.push_back(screen(&sp.logo, {W - 70 * k, H - 72 * k, 56 * k, 56 * k}));
    items.push_back(screen(&sp.button, {W / 2 - 110 * k, 22 * k, 220 * k, 76 * k}, eng::Color::bytes(76, 205, 112)));
    items.push_back(screen(&sp.iconPlay, {W / 2 - 76 * k, 42 * k, 36 * k, 36 * k}));
    items.push_back(
        label("Play", {W / 2 - 34 * k, 30 * k, 120 * k, 66 * k}, 34 * k, eng::Color::white(), eng::TextAlign::Left));
    items.push_back(screen(&sp.star, {W / 2 + 150 * k, 48 * k, 40 * k, 40 * k}, eng::Color::bytes(255, 210, 70)));
    return list;
}

}  // namespace

TEST(SdlDemoBoard, DrawsTheGameScreenWithItsColours) {
    SDLTEST_OPEN(backend);
    DemoSprites sp;
    eng::DrawList list = demoList(sp, backend->screenSize());
    backend->present(list);
    std::string path = sdltest::shotPath("demo_board.png");
    ASSERT_TRUE(backend->screenshot(path));
    sdltest::Picture pic(path);
    ASSERT_TRUE(pic.ok());
    // The conversion below holds only for this width; at another one the probes would hit other
    // tiles.
    ASSERT_EQ(pic.width(), 540);
    // World point to picture pixel: 540 / 9 = 60 pixels per unit, the view's top at y = 8.
    auto at = [&](float wx, float wy) {
        // The view starts at x = -4.5, and picture rows count from the top. World (-3.5, -2.5)
        // becomes pixel (60, 630), the middle of the board's lower-left tile.
        return pic.at(static_cast<int>((wx + 4.5f) * 60), static_cast<int>((8 - wy) * 60));
    };
    sdltest::Rgb gold = at(-3.5f, -2.5f);  // a placed square
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 120);
    EXPECT_LT(gold.b, 120);
    sdltest::Rgb empty = at(0.5f, 4.5f);  // an empty slot: dark and bluish
    EXPECT_LT(empty.brightness(), 250);
    EXPECT_GT(empty.b, empty.r);
    // Column 1 of the S row. It is measured against the plain square rather than a fixed number.
    sdltest::Rgb shine = at(-2.5f, 1.5f);
    EXPECT_GT(shine.brightness(), gold.brightness());
}
