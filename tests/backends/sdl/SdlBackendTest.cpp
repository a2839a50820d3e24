// The SDL backend in a hidden window: what it draws, how input arrives, text, sound and files.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

#include "SdlTestSupport.h"
#include "backends/Backends.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlText.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/TempDir.h"

using sdltest::item;

namespace {

using eng::PointerEvent;

const eng::Color kBackground = eng::Color::bytes(20, 40, 80);

eng::DrawList sceneList(eng::Vec2i screen) {
    eng::DrawList list;
    list.screen = screen;
    list.hasCamera = true;
    list.camera.halfHeight = 5;
    list.camera.aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    list.camera.background = kBackground;
    return list;
}

void expectNear(sdltest::Rgb got, eng::Color want, const char* where) {
    EXPECT_NEAR(got.r, want.r * 255, 3) << where;
    EXPECT_NEAR(got.g, want.g * 255, 3) << where;
    EXPECT_NEAR(got.b, want.b * 255, 3) << where;
}

std::vector<PointerEvent> frame(eng::SdlBackend& b, eng::FrameInput* out = nullptr) {
    eng::FrameInput in;
    b.beginFrame(in);
    if (out) *out = in;
    return in.pointer;
}

// Each frame's pointer events, frame after frame.
void expectFrames(eng::SdlBackend& b, const std::vector<std::vector<PointerEvent>>& want) {
    for (std::size_t i = 0; i < want.size(); ++i) {
        std::vector<PointerEvent> got = frame(b);
        ASSERT_EQ(got.size(), want[i].size()) << "frame " << i;
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].type, want[i][k].type) << "frame " << i << " event " << k;
            EXPECT_EQ(got[k].position, want[i][k].position) << "frame " << i << " event " << k;
        }
    }
}

void pushMouse(eng::SdlBackend& b, Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(b.window());
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(b.window());
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

}  // namespace

TEST(SdlBackendLinks, AStoreLinkOpensTheStoresWebPageOnADesktop) {
    EXPECT_EQ(eng::SdlPlatform::openableLink("market://details?id=com.tessarine.game"),
              "https://play.google.com/store/apps/details?id=com.tessarine.game");
    EXPECT_EQ(eng::SdlPlatform::openableLink("https://example.org/help"), "https://example.org/help");
}

TEST(SdlBackendDrawing, WorldSpriteScreenTextAndHalfFilledImage) {
    SDLTEST_OPEN(b, 540, 960);
    ASSERT_EQ(b->screenSize(), (eng::Vec2i{540, 960}));
    eng::Sprite white{"white", {0, 0, 8, 8}};
    eng::DrawList list = sceneList(b->screenSize());
    // The view is 5.625 x 10 world units, 96 pixels to the unit, centred on the origin.
    const eng::Color red{0.9f, 0.1f, 0.1f, 1};
    list.items.push_back(item(eng::DrawSpace::World, &white, {1, 2, 1, 1}, red));  // pixels 366..462 x 192..288 down
    eng::DrawItem bar = item(eng::DrawSpace::Screen, &white, {20, 20, 200, 40}, {0.1f, 0.8f, 0.2f, 1});
    bar.fill = 0.5f;
    list.items.push_back(bar);
    eng::DrawItem text = item(eng::DrawSpace::Screen, nullptr, {0, 400, 540, 120}, eng::Color::white());
    text.kind = eng::DrawKind::Text;
    text.text = "HELLO";
    text.fontSize = 80;
    list.items.push_back(text);
    eng::DrawItem plain = item(eng::DrawSpace::Screen, nullptr, {400, 20, 40, 40}, {1, 1, 0, 1});
    list.items.push_back(plain);  // no sprite: a plain rectangle
    b->present(list);

    std::string path = sdltest::shotPath("sdl_drawing.png");
    ASSERT_TRUE(b->screenshot(path));
    sdltest::Picture pic(path);
    ASSERT_TRUE(pic.ok());
    expectNear(pic.at(414, 240), red, "world sprite");
    expectNear(pic.at(300, 240), kBackground, "beside the sprite");
    expectNear(pic.at(60, 920), {0.1f, 0.8f, 0.2f, 1}, "filled half of the bar");
    expectNear(pic.at(180, 920), kBackground, "empty half of the bar");
    expectNear(pic.at(420, 920), {1, 1, 0, 1}, "plain rectangle");
    int bright = 0;
    for (int x = 100; x < 440; ++x)
        if (pic.at(x, 500).brightness() > 600) ++bright;
    EXPECT_GT(bright, 20) << "the text's strokes cross its middle line";
    expectNear(pic.at(270, 300), kBackground, "above the text");
}

TEST(SdlBackendDrawing, WideWindowGetsSideBars) {
    SDLTEST_OPEN(b, 1000, 600);
    ASSERT_EQ(b->screenSize(), (eng::Vec2i{450, 600}));
    eng::Sprite white{"white", {0, 0, 8, 8}};
    eng::DrawList list = sceneList(b->screenSize());
    list.items.push_back(item(eng::DrawSpace::Screen, &white, {0, 0, 10, 10}, {1, 1, 1, 1}));
    b->present(list);
    std::string path = sdltest::shotPath("sdl_letterbox.png");
    ASSERT_TRUE(b->screenshot(path));
    sdltest::Picture pic(path);
    ASSERT_TRUE(pic.ok());
    EXPECT_EQ(pic.at(100, 300).brightness(), 0) << "left bar";
    EXPECT_EQ(pic.at(900, 300).brightness(), 0) << "right bar";
    expectNear(pic.at(500, 300), kBackground, "game area");
    expectNear(pic.at(280, 595), eng::Color::white(), "screen origin at the area's lower-left");
}

TEST(SdlBackendDrawing, ScreenshotNeedsAFrame) {
    SDLTEST_OPEN(b);
    EXPECT_FALSE(b->screenshot(sdltest::shotPath("never.png")));
}

TEST(SdlBackendDrawing, AFrameLikeTheLastIsNotDrawnAgainButStillShowsInScreenshots) {
    SDLTEST_OPEN(b, 540, 960);
    eng::Sprite white{"white", {0, 0, 8, 8}};
    eng::DrawList list = sceneList(b->screenSize());
    const eng::Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.9f, 1};
    list.items.push_back(item(eng::DrawSpace::World, &white, {1, 2, 1, 1}, red));  // pixels 366..462 x 192..288
    eng::DrawItem label = item(eng::DrawSpace::Screen, nullptr, {0, 400, 540, 120}, eng::Color::white());
    label.kind = eng::DrawKind::Text;
    label.text = "HELLO";
    label.fontSize = 80;
    list.items.push_back(label);
    frame(*b);
    b->present(list);
    std::uint64_t drawn = b->renderedFrames();
    EXPECT_EQ(drawn, 1u);

    // The same picture again, from a copy of the list, and with only the order and names of
    // the items changed (they do not reach the pixels): left as it was.
    eng::DrawList same = list;
    same.items[0].order = 7;
    same.items[1].object = "Other";
    frame(*b);
    b->present(same);
    frame(*b);
    b->present(list);
    EXPECT_EQ(b->renderedFrames(), drawn);
    EXPECT_EQ(b->skippedFrames(), 2u);
    std::string path = sdltest::shotPath("sdl_skipped_frame.png");
    ASSERT_TRUE(b->screenshot(path));
    {
        sdltest::Picture pic(path);
        ASSERT_TRUE(pic.ok());
        expectNear(pic.at(414, 240), red, "sprite of the frame left as it was");
        expectNear(pic.at(300, 240), kBackground, "beside it");
    }

    // Any change that shows is drawn, each on its own.
    const std::pair<const char*, std::function<void(eng::DrawList&)>> changes[] = {
        {"colour", [&](eng::DrawList& l) { l.items[0].color = blue; }},
        {"alpha", [](eng::DrawList& l) { l.items[0].color.a = 0.5f; }},
        {"position", [](eng::DrawList& l) { l.items[0].rect.x += 0.01f; }},
        {"fill", [](eng::DrawList& l) { l.items[0].fill = 0.5f; }},
        {"blending", [](eng::DrawList& l) { l.items[0].additive = true; }},
        {"space", [](eng::DrawList& l) { l.items[0].space = eng::DrawSpace::Screen; }},
        {"sprite", [](eng::DrawList& l) { l.items[0].sprite = nullptr; }},
        {"text", [](eng::DrawList& l) { l.items[1].text = "HELLO!"; }},
        {"font size", [](eng::DrawList& l) { l.items[1].fontSize = 81; }},
        {"alignment", [](eng::DrawList& l) { l.items[1].align = eng::TextAlign::Left; }},
        {"one item more", [](eng::DrawList& l) { l.items.push_back(l.items[0]); }},
        {"one item less", [](eng::DrawList& l) { l.items.pop_back(); }},
        {"camera", [](eng::DrawList& l) { l.camera.center.x = 0.5f; }},
        {"zoom", [](eng::DrawList& l) { l.camera.halfHeight = 6; }},
        {"background",
         [](eng::DrawList& l) {
             l.camera.background = eng::Color{0, 0, 0, 1};
         }},
        {"no camera", [](eng::DrawList& l) { l.hasCamera = false; }},
    };
    for (const auto& [what, change] : changes) {
        eng::DrawList changed = list;
        change(changed);
        b->present(changed);
        EXPECT_EQ(b->renderedFrames(), ++drawn) << what;
        b->present(list);
        EXPECT_EQ(b->renderedFrames(), ++drawn) << what << ", and back";
    }

    // The same sprite object now naming another picture is another picture.
    white.name = "glow";
    b->present(list);
    EXPECT_EQ(b->renderedFrames(), ++drawn) << "sprite renamed in place";
    white.name = "white";
    b->present(list);
    ++drawn;

    // The window asking for its picture again, or a new size, draws the same list again.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(b->window());
    SDL_PushEvent(&exposed);
    frame(*b);
    b->present(list);
    EXPECT_EQ(b->renderedFrames(), ++drawn) << "exposed";
    b->resizeWindow(1000, 600);
    frame(*b);
    b->present(list);
    EXPECT_EQ(b->renderedFrames(), ++drawn) << "resized";
    b->present(list);
    EXPECT_EQ(b->renderedFrames(), drawn);

    // The picture after a change shows the change, also when a screenshot follows a frame
    // left as it was.
    eng::DrawList moved = list;
    moved.items[0].color = blue;
    b->resizeWindow(540, 960);
    b->present(moved);
    b->present(moved);
    EXPECT_EQ(b->renderedFrames(), ++drawn);
    ASSERT_TRUE(b->screenshot(path));
    sdltest::Picture pic(path);
    ASSERT_TRUE(pic.ok());
    expectNear(pic.at(414, 240), blue, "the changed sprite");
}

TEST(SdlBackendDrawing, EveryFrameIsDrawnWhenAskedTo) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::SdlBackend::Options o;
    o.hidden = true;
    o.vsync = false;
    o.maxFps = 0;
    o.audio = false;
    o.skipUnchanged = false;
    auto b = eng::SdlBackend::create(o, nullptr);
    if (!b && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open";
    if (!b) GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
    eng::DrawList list = sceneList(b->screenSize());
    for (int i = 0; i < 3; ++i) b->present(list);
    EXPECT_EQ(b->renderedFrames(), 3u);
    EXPECT_EQ(b->skippedFrames(), 0u);
    EXPECT_FALSE(b->vsyncActive()) << "vertical sync was not asked for, so the frame cap paces";
}

TEST(SdlBackendDrawing, SoftwareRendererScalesAndTintsOnceWithTheSameLook) {
    // A picture at a size and tint drawn in one frame is scaled and tinted on the way; drawn
    // in a second frame, it comes from a copy made once: untinted the two frames match pixel
    // for pixel; tinted, SDL's fast blending loop rounds a little differently, never by more
    // than 2 levels.
    SDLTEST_OPEN_SOFTWARE(b, 540, 960);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(b->renderer(), &info), 0);
    ASSERT_STREQ(info.name, "software");

    eng::Sprite square{"square", {0, 0, 100, 100}}, bubble{"bubble", {0, 0, 100, 100}};
    eng::DrawList list = sceneList(b->screenSize());
    struct Pair {
        const eng::Sprite* sprite;
        eng::Color color;
        int y;  // pixels from the top
    };
    const Pair pairs[] = {{&square, {1, 0.6f, 0.3f, 0.4f}, 100},
                          {&square, eng::Color::white(), 250},
                          {&bubble, {0.5f, 1, 1, 1}, 400},
                          {&square, {1, 1, 1, 0.05f}, 550}};
    for (const Pair& p : pairs)
        for (float x : {60.0f, 300.0f})
            list.items.push_back(
                item(eng::DrawSpace::Screen, p.sprite, {x, 960.0f - static_cast<float>(p.y) - 53, 53, 53}, p.color));
    auto read = [&](SDL_Surface* s) {
        return SDL_RenderReadPixels(b->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    };
    SDL_Surface* on = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(on && kept);
    b->present(list);
    EXPECT_EQ(b->scaledCopies(), 0u) << "a size and tint seen in one frame only (an animation passing) is not kept";
    ASSERT_TRUE(read(on));
    eng::DrawList blank = sceneList(b->screenSize());
    b->present(blank);
    b->present(list);
    EXPECT_EQ(b->scaledCopies(), 4u) << "one copy for each picture at its size and tint";
    ASSERT_TRUE(read(kept));

    auto px = [](SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return sdltest::Rgb{p[0], p[1], p[2]};
    };
    for (const Pair& p : pairs) {
        int worst = 0, lit = 0;
        for (int y = p.y; y < p.y + 53; ++y)
            for (int x : {60, 300})
                for (int dx = 0; dx < 53; ++dx) {
                    sdltest::Rgb first = px(on, x + dx, y), second = px(kept, x + dx, y), bg = px(kept, 200 + dx, y);
                    worst = std::max({worst, std::abs(first.r - second.r), std::abs(first.g - second.g),
                                      std::abs(first.b - second.b)});
                    lit += second.r != bg.r || second.g != bg.g || second.b != bg.b;
                }
        bool tinted = !(p.color == eng::Color::white());
        EXPECT_LE(worst, tinted ? 2 : 0) << p.sprite->name << " at y " << p.y;
        EXPECT_GT(lit, 400) << p.sprite->name << " at y " << p.y << " was drawn";
    }
    SDL_FreeSurface(on);
    SDL_FreeSurface(kept);
}

TEST(SdlBackendDrawing, SoftwareRendererLetsCopiesOffTheScreenMakeRoomForNewOnes) {
    // The copies kept have a budget of pixels. New copies must not be refused for copies of
    // pictures no longer on the screen (the board's back grows through many sizes as a game
    // opens): those make room. A copy still on the screen is kept even when nothing has drawn
    // it for a while (the background under the board): scaling it again would cost a frame.
    SDLTEST_OPEN_SOFTWARE(b, 540, 960);
    eng::Sprite square{"square", {0, 0, 100, 100}};
    auto at = [&](eng::Rect r) { return item(eng::DrawSpace::Screen, &square, r, eng::Color::white()); };
    // About 4.4 million pixels, mostly off the screen to the left (x up to 300); three of
    // about 2.5 million to the right (x from 350); a small square that moves every frame, over
    // the right ones or between the two.
    const eng::DrawItem left = at({-1800, 0, 2100, 2100});
    const eng::DrawItem right[] = {at({350, 0, 1600, 1600}), at({350, 0, 1590, 1590}), at({350, 0, 1580, 1580})};
    int frame = 0;
    auto drawFrames = [&](bool withLeft, bool withRight, float squareX, int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            eng::DrawList list = sceneList(b->screenSize());
            if (withLeft) list.items.push_back(left);
            if (withRight) list.items.insert(list.items.end(), std::begin(right), std::end(right));
            list.items.push_back(at({squareX, 400 + static_cast<float>(frame % 2), 30, 30}));
            b->present(list);
        }
    };
    eng::DrawList blank = sceneList(b->screenSize());
    drawFrames(true, false, 420, 1);
    b->present(blank);
    drawFrames(true, false, 420, 1);
    ASSERT_EQ(b->scaledCopies(), 1u) << "the left picture, drawn in two frames";
    // Only the small square is drawn again from here on, while the left picture stays, past
    // the frame (the 60th) in which all that is on the screen is looked over.
    drawFrames(true, false, 420, 62);
    ASSERT_EQ(b->scaledCopies(), 2u);
    drawFrames(true, true, 420, 6);
    EXPECT_EQ(b->scaledCopies(), 3u) << "of the three new ones only one fits beside the copy on the screen";
    // The left picture gone, past the next look (the 120th frame), then the right ones drawn.
    drawFrames(false, true, 315, 52);
    drawFrames(false, true, 420, 4);
    EXPECT_EQ(b->scaledCopies(), 4u) << "the copy gone from the screen made room for the other two";
}

// Both the window's usual renderer and SDL's software renderer, which takes its own paths for
// pictures it keeps scaled.
std::vector<std::pair<std::string, std::unique_ptr<eng::SdlBackend>>> bothRenderers() {
    std::vector<std::pair<std::string, std::unique_ptr<eng::SdlBackend>>> out;
    std::string before = SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? SDL_GetHint(SDL_HINT_RENDER_DRIVER) : "";
    for (const char* driver : {"", "software"}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, *driver ? driver : before.c_str());
        if (auto b = sdltest::openHidden(540, 960)) out.emplace_back(*driver ? driver : "default", std::move(b));
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, before.c_str());
    return out;
}

sdltest::Rgb readPixel(eng::SdlBackend& b, int x, int y) {
    std::uint8_t p[4] = {};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(b.renderer(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2]};
}

TEST(SdlBackendDrawing, NearlyInvisibleItemsAreLeftOutAndFaintOnesDrawn) {
    auto backends = bothRenderers();
    if (backends.empty() && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open";
    if (backends.empty()) GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
    eng::Sprite white{"white", {0, 0, 8, 8}};
    const struct {
        float alpha;
        bool additive, drawn;
    } cases[] = {{0.01f, false, false},     {3 / 255.0f, false, false}, {3 / 255.0f, true, false},
                 {4 / 255.0f, false, true}, {4 / 255.0f, true, true},   {1, false, true}};
    for (auto& [name, b] : backends) {
        SCOPED_TRACE(name);
        eng::DrawList list = sceneList(b->screenSize());
        // Each case twice in a row, so that pictures kept for a size or a tint are used too.
        for (int n = 0; n < 2; ++n)
            for (std::size_t i = 0; i < std::size(cases); ++i) {
                eng::DrawItem it =
                    item(eng::DrawSpace::Screen, &white,
                         {20.0f + 80.0f * static_cast<float>(i), 600.0f - 200.0f * static_cast<float>(n), 60, 60},
                         {1, 1, 1, cases[i].alpha});
                it.additive = cases[i].additive;
                list.items.push_back(it);
            }
        b->present(list);
        sdltest::Rgb bg = readPixel(*b, 500, 100);
        for (int n = 0; n < 2; ++n)
            for (std::size_t i = 0; i < std::size(cases); ++i) {
                sdltest::Rgb got = readPixel(*b, 50 + 80 * static_cast<int>(i), 330 + 200 * n);
                bool changed = got.r != bg.r || got.g != bg.g || got.b != bg.b;
                EXPECT_EQ(changed, cases[i].drawn)
                    << "alpha " << cases[i].alpha * 255 << "/255 additive " << cases[i].additive << " copy " << n;
            }
    }
}

TEST(SdlBackendDrawing, OpaquePicturesCoverAndTheRestStillBlends) {
    auto backends = bothRenderers();
    if (backends.empty() && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open";
    if (backends.empty()) GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
    eng::Sprite background{"background", {0, 0, 720, 1280}}, bubble{"bubble", {0, 0, 128, 128}};
    for (auto& [name, b] : backends) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(b->art().find("background"));
        EXPECT_TRUE(b->art().find("background")->opaque);
        EXPECT_FALSE(b->art().find("bubble")->opaque);
        eng::DrawList list = sceneList(b->screenSize());
        // Three red patches: under the background at full alpha, under it at half alpha, and
        // under a bubble, whose corners are transparent. Then the background alone.
        for (float x : {0.0f, 180.0f, 360.0f})
            list.items.push_back(item(eng::DrawSpace::Screen, nullptr, {x, 0, 180, 200}, {1, 0, 0, 1}));
        for (int n = 0; n < 2; ++n) {
            list.items.push_back(item(eng::DrawSpace::Screen, &background, {0, 0, 180, 200}, eng::Color::white()));
            list.items.push_back(item(eng::DrawSpace::Screen, &background, {180, 0, 180, 200}, {1, 1, 1, 0.5f}));
            list.items.push_back(item(eng::DrawSpace::Screen, &bubble, {360, 0, 180, 200}, eng::Color::white()));
        }
        list.items.push_back(item(eng::DrawSpace::Screen, &background, {0, 400, 180, 200}, eng::Color::white()));
        b->present(list);
        for (auto [x, y] : {std::pair{10, 770}, std::pair{90, 860}, std::pair{170, 950}}) {
            sdltest::Rgb over = readPixel(*b, x, y), alone = readPixel(*b, x, y - 400);
            EXPECT_EQ(over.r, alone.r) << x << "," << y << ": nothing of the red shows through";
            EXPECT_EQ(over.g, alone.g);
            EXPECT_EQ(over.b, alone.b);
            // Twice at half alpha: a quarter of the red is left.
            EXPECT_GT(readPixel(*b, x + 180, y).r, over.r + 30) << "half alpha still blends";
        }
        EXPECT_GT(readPixel(*b, 362, 958).r, 200) << "the bubble's transparent corner shows the red";
    }
}

TEST(SdlBackendDrawing, NineSlicesAtFractionalPlacesMeetWithoutASeam) {
    auto backends = bothRenderers();
    if (backends.empty() && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open";
    if (backends.empty()) GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
    eng::Sprite panel{"board_back", {0, 0, 128, 128}};
    for (auto& [name, b] : backends) {
        SCOPED_TRACE(name);
        ASSERT_GT(b->art().find("board_back")->cornerFraction, 0) << "a nine-slice picture";
        eng::DrawList list = sceneList(b->screenSize());
        // Twice, so that pictures kept for a size are used too.
        for (int n = 0; n < 2; ++n)
            list.items.push_back(
                item(eng::DrawSpace::Screen, &panel, {40.37f, 100.61f, 430.45f, 431.3f}, eng::Color::white()));
        b->present(list);
        // Inside the rim the panel is one flat colour: a line where two pieces meet stands out.
        const int top = 960 - 532, bottom = 960 - 101, left = 41, right = 470;
        eng::SdlBackend& window = *b;
        auto worstStep = [&](bool alongX, int fixed) {
            int worst = 0;
            sdltest::Rgb prev{};
            for (int t = (alongX ? left : top) + 12; t < (alongX ? right : bottom) - 12; ++t) {
                sdltest::Rgb p = alongX ? readPixel(window, t, fixed) : readPixel(window, fixed, t);
                if (t > (alongX ? left : top) + 12)
                    worst = std::max(worst, std::abs(p.brightness() - prev.brightness()));
                prev = p;
            }
            return worst;
        };
        EXPECT_LE(worstStep(true, (top + bottom) / 2), 6) << "a seam across a row";
        EXPECT_LE(worstStep(false, (left + right) / 2), 6) << "a seam down a column";
    }
}

TEST(SdlBackendInput, WindowPointsBecomeGameAreaPixelsWithYFlipped) {
    SDLTEST_OPEN(b, 1000, 600);  // side bars of 275 pixels
    pushMouse(*b, SDL_MOUSEBUTTONDOWN, 300, 100);
    pushMouse(*b, SDL_MOUSEMOTION, 310, 90);
    pushMouse(*b, SDL_MOUSEBUTTONUP, 320, 80);
    // One event a frame here: a quick tap still holds for a frame, and the release comes a
    // frame after the move before it, so that a drop lands where the game last previewed it
    // (a browser hands over a finger's last move and its lift together).
    using T = PointerEvent::Type;
    expectFrames(*b, {{{T::Down, {25, 500}}}, {{T::Move, {35, 510}}}, {{T::Up, {45, 520}}}});
    // Moving without the button down is no pointer input; neither are other buttons.
    pushMouse(*b, SDL_MOUSEMOTION, 400, 300);
    EXPECT_TRUE(frame(*b).empty());
}

TEST(SdlBackendInput, FollowsTheFirstFingerAndDropsSynthesisedMice) {
    SDLTEST_OPEN(b, 540, 960);
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    pushMouse(*b, SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
    pushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);                        // a second finger
    pushFinger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    pushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    pushFinger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    pushFinger(SDL_FINGERUP, 7, 0.5f, 0.75f);
    using T = PointerEvent::Type;
    expectFrames(*b, {{{T::Down, {270, 720}}}, {{T::Move, {270, 480}}}, {{T::Up, {270, 240}}}});
}

TEST(SdlBackendInput, InjectedPointerTravelsTheEventQueueExactly) {
    SDLTEST_OPEN(b, 1000, 600);
    b->injectPointer({PointerEvent::Type::Down, {100.25f, 200.75f}});
    b->injectPointer({PointerEvent::Type::Move, {120.5f, 210}});
    b->injectPointer({PointerEvent::Type::Up, {130, 220.125f}});
    // They are real SDL events, waiting in SDL's queue.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP), 3);
    using T = PointerEvent::Type;
    expectFrames(*b, {{{T::Down, {100.25f, 200.75f}}}, {{T::Move, {120.5f, 210}}}, {{T::Up, {130, 220.125f}}}});
}

TEST(SdlBackendInput, MovesBeforeAReleaseComeInTheirOwnFrame) {
    SDLTEST_OPEN(b, 540, 960);
    using T = PointerEvent::Type;
    pushMouse(*b, SDL_MOUSEBUTTONDOWN, 100, 100);
    pushMouse(*b, SDL_MOUSEMOTION, 110, 100);
    pushMouse(*b, SDL_MOUSEMOTION, 120, 100);
    pushMouse(*b, SDL_MOUSEBUTTONUP, 120, 100);
    // The moves get a frame, then the release.
    expectFrames(*b,
                 {{{T::Down, {100, 860}}}, {{T::Move, {110, 860}}, {T::Move, {120, 860}}}, {{T::Up, {120, 860}}}, {}});
    // A press, its release and the next press keep their frames too.
    pushMouse(*b, SDL_MOUSEBUTTONDOWN, 50, 60);
    pushMouse(*b, SDL_MOUSEBUTTONUP, 50, 60);
    pushMouse(*b, SDL_MOUSEBUTTONDOWN, 70, 80);
    expectFrames(*b, {{{T::Down, {50, 900}}}, {{T::Up, {50, 900}}}, {{T::Down, {70, 880}}}});
}

// Clicks faster than the frames (a slow frame, a mouse clicked in a burst) do not queue up one
// transition a frame behind it: the click under way ends, the latest click follows at once.
TEST(SdlBackendInput, ABurstOfClicksLeavesNoBacklog) {
    SDLTEST_OPEN(b, 540, 960);
    using T = PointerEvent::Type;
    for (int i = 0; i < 20; ++i) {
        pushMouse(*b, SDL_MOUSEBUTTONDOWN, 50 + i, 60);
        pushMouse(*b, SDL_MOUSEBUTTONUP, 50 + i, 60);
    }
    pushMouse(*b, SDL_MOUSEBUTTONDOWN, 300, 400);
    pushMouse(*b, SDL_MOUSEBUTTONUP, 300, 400);
    expectFrames(*b, {{{T::Down, {50, 900}}}, {{T::Up, {50, 900}}}, {{T::Down, {300, 560}}}, {{T::Up, {300, 560}}}, {}});
}

TEST(SdlBackendInput, QuitBackAndFixedFrames) {
    SDLTEST_OPEN(b);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&key);
    eng::FrameInput in;
    EXPECT_DOUBLE_EQ(b->beginFrame(in), 1.0 / 60.0);
    EXPECT_TRUE(in.back);
    EXPECT_FALSE(in.quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frame(*b, &in);
    EXPECT_FALSE(in.back) << "back is one frame's news";
    EXPECT_TRUE(in.quit);
}

TEST(SdlBackendInput, KeysAndPadButtonsReachTheFrameInOrder) {
    SDLTEST_OPEN(b);
    using eng::Key;
    using eng::PadButton;
    auto pushKey = [](SDL_Keycode sym, Uint16 mod, bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    };
    pushKey(SDLK_ESCAPE, KMOD_NONE, false);
    pushKey(SDLK_TAB, KMOD_LSHIFT, false);
    pushKey(SDLK_LEFT, KMOD_NONE, true);    // an arrow held down repeats
    pushKey(SDLK_RETURN, KMOD_NONE, true);  // Enter held down does not
    pushKey(SDLK_KP_2, KMOD_NONE, false);
    pushKey(SDLK_b, KMOD_LCTRL, false);  // the desktop's shortcut, not the game's
    pushKey(SDLK_q, KMOD_NONE, false);   // no key of the game's
    b->injectKey({Key::Space, false});
    auto axis = [](int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 5;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = static_cast<Sint16>(value);
        SDL_PushEvent(&e);
    };
    // Pushed right, drifting back a little (still right), let go, pushed right again: two
    // presses; a small drift counts for nothing.
    for (int v : {3000, 20000, 9000, 20000, 1000, -2000, 20000}) axis(v);
    b->injectPad(PadButton::Start);
    eng::FrameInput in;
    b->beginFrame(in);
    EXPECT_FALSE(in.back) << "Escape is a key of the game's, not the back key";
    const std::vector<eng::KeyPress> keys{
        {Key::Escape, false}, {Key::Tab, true}, {Key::Left, false}, {Key::Two, false}, {Key::Space, false}};
    EXPECT_EQ(in.keys, keys);
    EXPECT_EQ(in.pad, (std::vector<PadButton>{PadButton::DpRight, PadButton::DpRight, PadButton::Start}));
    frame(*b, &in);
    EXPECT_TRUE(in.keys.empty() && in.pad.empty()) << "a press is one frame's news";
}

TEST(SdlBackendInput, F11GoesFullScreenAndBackAndTheGameAreaFollows) {
    SDLTEST_OPEN(b, 540, 960);
    SDL_ShowWindow(b->window());
    auto pressF11 = [&] {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&key);
        eng::FrameInput in;
        b->beginFrame(in);
        EXPECT_FALSE(in.back);
    };
    pressF11();
    EXPECT_TRUE(b->fullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(b->window(), &w, &h);
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);
    // The game area is refitted to the whole height of the wider screen, with bars beside it.
    EXPECT_EQ(b->viewport().drawable().y, desktop.h);
    EXPECT_EQ(b->screenSize().y, desktop.h);
    EXPECT_LT(b->screenSize().x, desktop.w);
    pressF11();
    EXPECT_FALSE(b->fullscreen());
    SDL_GetWindowSize(b->window(), &w, &h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

TEST(SdlText, ReusesTexturesAndEvictsTheLeastRecentlyUsed) {
    SDLTEST_OPEN(b);
    eng::SdlText& text = b->text();
    ASSERT_TRUE(text.ok());
    eng::DrawList list = sceneList(b->screenSize());
    eng::DrawItem t = item(eng::DrawSpace::Screen, nullptr, {0, 0, 540, 100}, eng::Color::white());
    t.kind = eng::DrawKind::Text;
    t.text = "Score";
    t.fontSize = 40;
    list.items.push_back(t);
    t.color = {1, 0, 0, 1};  // colour is a tint, not a new texture
    list.items.push_back(t);
    b->present(list);
    b->present(list);
    EXPECT_EQ(text.renderCount(), 1u);
    EXPECT_EQ(text.cachedTextures(), 1u);
    EXPECT_TRUE(text.get("Score", 40.3f)) << "sizes round to whole pixels";
    EXPECT_EQ(text.renderCount(), 1u);

    eng::SdlText small(b->renderer(), *b->readAsset("fonts/DejaVuSans-Bold.ttf"), 2);
    small.get("a", 20);
    small.get("b", 20);
    small.get("a", 20);
    small.get("c", 20);  // evicts "b"
    EXPECT_EQ(small.renderCount(), 3u);
    small.get("a", 20);
    EXPECT_EQ(small.renderCount(), 3u);
    small.get("b", 20);
    EXPECT_EQ(small.renderCount(), 4u);
    EXPECT_EQ(small.cachedTextures(), 2u);
    EXPECT_FALSE(small.get("", 20));

    // A score counting up at sizes that change every frame: the pixels kept stay within the
    // budget, the newest text is always there, and only the last few sizes stay open, the
    // font opened no more often than that. A size taken over by an open font renders as the
    // font freshly opened at that size does.
    const std::size_t budget = 20000;
    const std::string font = *b->readAsset("fonts/DejaVuSans-Bold.ttf");
    eng::SdlText counting(b->renderer(), font, 1000, budget);
    for (int i = 0; i < 300; ++i) {
        const float size = 20.0f + static_cast<float>(i % 40);
        const std::string digits = std::to_string(i * 37);
        const eng::SdlText::Rendered* r = counting.get(digits, size);
        ASSERT_TRUE(r);
        EXPECT_LE(counting.cachedPixels(),
                  std::max<std::size_t>(budget, static_cast<std::size_t>(r->width * r->height)));
        EXPECT_LE(counting.fontCount(), eng::SdlText::kOpenSizes);
        if (i % 50 == 49) {
            eng::SdlText fresh(b->renderer(), font);
            const eng::SdlText::Rendered* want = fresh.get(digits, size);
            ASSERT_TRUE(want);
            EXPECT_EQ(r->width, want->width) << digits << " at " << size;
            EXPECT_EQ(r->height, want->height) << digits << " at " << size;
        }
    }
    EXPECT_LE(counting.fontOpenCount(), eng::SdlText::kOpenSizes);
    EXPECT_GT(counting.cachedTextures(), 1u);
    EXPECT_LT(counting.cachedTextures(), 300u);
}

TEST(SdlAudio, EffectsHaveChannelsAndTheMusicStreams) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::HeadlessBackend files(TESSARINE_ASSET_DIR);  // plain asset access
    eng::SdlAudio audio([&files](const std::string& path) { return files.readAsset(path); });
    if (!audio.ok()) GTEST_SKIP() << "no audio driver";
    audio.play({1, "sounds/drop.ogg", 1, 1, false});
    audio.play({2, "sounds/music.ogg", 0.5f, 1, true});
    int drop = audio.channelOf(1);
    ASSERT_GE(drop, 0);
    EXPECT_EQ(audio.channelOf(2), -1) << "the music has the stream, not a channel";
    EXPECT_EQ(audio.musicSource(), 2u);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_TRUE(audio.isPlaying(2));
    audio.play({1, "sounds/line.ogg", 1, 1, false});
    EXPECT_EQ(audio.channelOf(1), drop) << "a source restarts on its channel";
    audio.stop(1);
    EXPECT_FALSE(audio.isPlaying(1));
    EXPECT_TRUE(audio.isPlaying(2)) << "stopping an effect leaves the music";
    audio.stop(2);
    EXPECT_FALSE(audio.isPlaying(2));
    EXPECT_FALSE(Mix_PlayingMusic());

    // Another music source takes the stream over; the first one is then not playing.
    audio.play({2, "sounds/music.ogg", 1, 1, true});
    audio.play({3, "sounds/music.ogg", 0.25f, 1, true});
    EXPECT_FALSE(audio.isPlaying(2));
    EXPECT_TRUE(audio.isPlaying(3));
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    // The music source turning to an effect lets the stream go.
    audio.play({3, "sounds/drop.ogg", 1, 1, false});
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(audio.isPlaying(3));

    // More looping effects than channels: the mixer grows rather than cutting sounds off.
    for (std::uint64_t s = 10; s < 60; ++s) audio.play({s, "sounds/blocks.ogg", 0, 1, true});
    EXPECT_GE(audio.channelCount(), 51);
    EXPECT_TRUE(audio.isPlaying(10));
    EXPECT_GE(audio.channelOf(10), 0);
    audio.play({99, "sounds/missing.ogg", 1, 1, false});  // logged, silent
    EXPECT_EQ(audio.channelOf(99), -1);
    EXPECT_FALSE(audio.isPlaying(99));
    audio.play({98, "sounds/missing/music.ogg", 1, 1, true});
    EXPECT_FALSE(audio.isPlaying(98));
}

TEST(SdlAudio, OnlyTheLoopingMusicClipIsStreamed) {
    const struct {
        const char* clip;
        bool loop, music;
    } cases[] = {
        {"sounds/music.ogg", true, true}, {"sounds/music.ogg", false, false},   {"sounds/blocks.ogg", true, false},
        {"other/music.wav", true, true},  {"sounds/musicbox.ogg", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::SdlAudio::isMusic({1, c.clip, 1, 1, c.loop}), c.music) << c.clip << " loop " << c.loop;
}

TEST(SdlBackendFiles, AssetsDataFolderLocaleAndClock) {
    SDLTEST_OPEN(b);
    std::optional<std::string> blocks = b->readAsset("blocks/blocks.json");
    ASSERT_TRUE(blocks);
    EXPECT_FALSE(blocks->empty());
    for (const char* bad : {"../CMakeLists.txt", "/etc/hostname", "blocks/../../CMakeLists.txt", "no/such.json"})
        EXPECT_FALSE(b->readAsset(bad)) << bad;

    svctest::TempDir scratch;
    std::filesystem::path dir = std::filesystem::path(scratch.path()) / "nested";
    eng::SdlBackend::Options o;
    o.hidden = true;
    o.audio = false;
    o.dataDir = dir.string();
    std::unique_ptr<eng::SdlBackend> withDir = eng::SdlBackend::create(o, nullptr);
    ASSERT_TRUE(withDir);
    EXPECT_EQ(withDir->dataDirectory(), dir.string());
    EXPECT_TRUE(std::filesystem::is_directory(dir));

    std::string locale = b->preferredLocale();
    EXPECT_GE(locale.size(), 2u);
    // Local time is UTC moved by at most 14 hours, in whole quarter hours.
    std::int64_t offset = b->localClock() - static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_LE(std::abs(offset), 14 * 3600 + 1);
    EXPECT_LE(std::abs(offset) % 900, 1);
}

// Both backends come from the one factory and, asked to record, keep the same record of what
// they were given to show and play; a window that keeps no record draws just the same.
TEST(BackendFactory, BothBackendsRecordTheFramesAndSoundsTheyAreGiven) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EXPECT_FALSE(eng::backendKindNamed("window"));
    for (eng::BackendKind kind : {eng::BackendKind::Headless, eng::BackendKind::Sdl}) {
        for (bool record : {true, false}) {
            eng::BackendOptions o;
            o.hidden = true;
            o.uncapped = true;
            o.record = record;
            std::string why;
            std::unique_ptr<eng::Backend> b = eng::makeBackend(kind, o, &why);
            if (!b && kind == eng::BackendKind::Sdl && !std::getenv("TESSARINE_REQUIRE_WINDOW")) continue;
            ASSERT_TRUE(b) << why << " (record=" << record << ")";
            EXPECT_STREQ(b->name(), eng::backendName(kind));
            eng::DrawList list = sceneList(b->screenSize());
            list.items.push_back(item(eng::DrawSpace::World, nullptr, {-1, -1, 2, 2}, kBackground));
            const eng::DrawList& shown = b->present(list);
            EXPECT_EQ(shown.items.size(), 1u) << b->name();
            b->playSound({7, "sounds/drop.ogg", 1, 1, false});
            const eng::Recording& r = b->recording();
            EXPECT_EQ(r.framesPresented(), 1u);
            EXPECT_EQ(r.lastFrame().items.size(), record ? 1u : 0u) << b->name();
            EXPECT_EQ(&shown == &r.lastFrame(), record) << "kept by a swap, not a copy";
            // The headless backend always keeps its sounds; a window only when asked.
            const bool kept = record || kind == eng::BackendKind::Headless;
            EXPECT_EQ(b->recording().takePlayed(),
                      kept ? std::vector<std::string>{"drop"} : std::vector<std::string>{});
        }
    }
}

namespace {

// The game's assets in `scratch`, every folder a link to the real one but `own`, which is
// empty for the test to fill.
std::filesystem::path assetsWithEmptyFolder(const svctest::TempDir& scratch, const char* own) {
    const std::filesystem::path fake = scratch.path();
    std::filesystem::create_directories(fake / own);
    for (auto& e : std::filesystem::directory_iterator(TESSARINE_ASSET_DIR))
        if (e.path().filename() != own) std::filesystem::create_directory_symlink(e.path(), fake / e.path().filename());
    return fake;
}

}  // namespace

TEST(SdlBackendIcon, AMissingOrBrokenIconOnlyLogsALine) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path real = TESSARINE_ASSET_DIR;
    std::string icon;
    {
        std::ifstream in(real / "icons/tessarine-256.png", std::ios::binary);
        icon.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(icon.size(), 1000u);
    svctest::TempDir scratch;
    const std::filesystem::path fake = assetsWithEmptyFolder(scratch, "icons");
    const std::string root = fake.string();
    const std::string missing = "window icon: icons/tessarine-256.png cannot be read under " + root;
    const std::string broken = "window icon: icons/tessarine-256.png under " + root + ": ";  // and why
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // nullopt: no icon file
        std::string line;                  // the start of the window's line about it, empty: none
    };
    const Case cases[] = {{"the icon", icon, ""},
                          {"missing", std::nullopt, missing},
                          {"not a PNG", "hello", broken},
                          {"cut short", icon.substr(0, icon.size() / 3), broken}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(fake / "icons/tessarine-256.png");
        if (c.bytes) std::ofstream(fake / "icons/tessarine-256.png", std::ios::binary) << *c.bytes;
        eng::SdlBackend::Options o;
        o.hidden = true;
        o.audio = false;
        o.assetRoot = root;
        std::string error;
        testing::internal::CaptureStderr();
        auto b = eng::SdlBackend::create(o, &error);
        const std::string said = testing::internal::GetCapturedStderr();
        if (!b) {
            if (std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open: " << error;
            GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
        }
        const std::size_t at = said.find("window icon:");
        if (c.line.empty()) {
            EXPECT_EQ(at, std::string::npos) << said;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << said;
        const std::string line = said.substr(at, said.find('\n', at) - at);
        EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
        if (c.bytes) {
            EXPECT_GT(line.size(), c.line.size()) << "no reason given: " << line;
        }
        EXPECT_EQ(said.find("window icon:", at + 1), std::string::npos) << "one line: " << said;
    }
}

TEST(SdlBackendFont, AnEmptyOrDamagedFontStopsTheStartWithOneLineNamingIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path real = TESSARINE_ASSET_DIR;
    svctest::TempDir scratch;
    const std::filesystem::path fake = assetsWithEmptyFolder(scratch, "fonts");
    std::string realFont;
    {
        std::ifstream in(real / "fonts/DejaVuSans-Bold.ttf", std::ios::binary);
        realFont.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::pair<const char*, std::string> fonts[] = {
        {"empty", ""}, {"damaged", realFont.substr(0, 200) + std::string(400, '\x7f')}, {"not a font", "hello"}};
    for (const auto& [what, bytes] : fonts) {
        SCOPED_TRACE(what);
        std::ofstream(fake / "fonts/DejaVuSans-Bold.ttf", std::ios::binary) << bytes;
        eng::SdlBackend::Options o;
        o.hidden = true;
        o.audio = false;
        o.assetRoot = fake.string();
        std::string error;
        auto b = eng::SdlBackend::create(o, &error);
        if (!b && error.find("fonts/") == std::string::npos) {
            if (std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open: " << error;
            GTEST_SKIP() << "no display for SDL (run under xvfb-run)";
        }
        EXPECT_FALSE(b);
        EXPECT_EQ(error.rfind("fonts/DejaVuSans-Bold.ttf: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}
