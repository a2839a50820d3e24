// Letterboxing and pointer mapping of the game area, without a window.
#include <gtest/gtest.h>

#include "backends/sdl/SdlViewport.h"

TEST(SdlViewport, KeepsThePhoneShapeWithBars) {
    struct Case {
        eng::Vec2i drawable;
        int x, y, w, h;
    };
    const Case cases[] = {
        {{540, 960}, 0, 0, 540, 960},     // 9:16 fits as it is
        {{1000, 600}, 275, 0, 450, 600},  // wider than 3:4: side bars
        {{600, 800}, 0, 0, 600, 800},     // exactly 3:4
        {{300, 900}, 0, 100, 300, 700},   // taller than 9:21: bars above and below
        {{900, 2100}, 0, 0, 900, 2100},   // exactly 9:21
    };
    for (const Case& c : cases) {
        eng::SdlViewport v;
        v.update(c.drawable, c.drawable);
        EXPECT_EQ(v.x(), c.x) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(v.y(), c.y) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(v.size(), (eng::Vec2i{c.w, c.h})) << c.drawable.x << "x" << c.drawable.y;
    }
}

TEST(SdlViewport, MapsWindowPointsIntoTheGameAreaWithYUp) {
    eng::SdlViewport v;
    // A high-density screen: two pixels per window unit, and side bars of 275 pixels.
    v.update({1000, 600}, {500, 300});
    EXPECT_EQ(v.fromWindow(137.5f, 0), (eng::Vec2{0, 600}));   // top-left of the game area
    EXPECT_EQ(v.fromWindow(250, 150), (eng::Vec2{225, 300}));  // centre
    EXPECT_EQ(v.fromNormalized(0.5f, 1.0f), (eng::Vec2{225, 0}));
    for (eng::Vec2 p : {eng::Vec2{0, 0}, eng::Vec2{12.25f, 590.5f}, eng::Vec2{449, 1}}) {
        eng::Vec2 w = v.toWindow(p);
        eng::Vec2 back = v.fromWindow(w.x, w.y);
        EXPECT_FLOAT_EQ(back.x, p.x);
        EXPECT_FLOAT_EQ(back.y, p.y);
    }
}
