// Screen and world conversions of the main orthographic camera.
#include <gtest/gtest.h>

#include "../core/TestWorld.h"
#include "engine/render/Camera.h"

using enginetest::TestWorld;

// Both directions are checked against worked positions and then against each other, with the
// camera off the origin so that a forgotten camera position shows.
TEST(Camera, ScreenAndWorldRoundTripAtTheBoardZoom) {
    TestWorld w;
    w.backend.setScreenSize({1080, 1920});
    eng::Scene& s = w.load("Cam", [](eng::Scene& sc) {
        auto& cam = sc.createRoot("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().localPosition = {0.5f, -1, -10};
        cam.addComponent<eng::Camera>().orthographicSize = 9.5f;
    });
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(&cam->gameObject(), s.findRoot("Main Camera"));
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    // The orthographic size is half the view's height in world units, so half the width is 9.5 *
    // 1080 / 1920 = 5.34375.
    const float halfW = 9.5f * 1080.0f / 1920.0f;
    struct Case {
        eng::Vec3 screen;
        eng::Vec3 world;
    };
    // Screen y counts upwards from the bottom. For (270, 1440), y lies 480 above the middle, 480 /
    // 960 * 9.5 = 4.75, and -1 + 4.75 = 3.75.
    for (Case c :
         {Case{{540, 960, 0}, {0.5f, -1, 0}}, Case{{0, 0, 0}, {0.5f - halfW, -10.5f, 0}},
          Case{{1080, 1920, 0}, {0.5f + halfW, 8.5f, 0}}, Case{{270, 1440, 0}, {0.5f - halfW / 2, 3.75f, 0}}}) {
        eng::Vec3 world = cam->screenToWorld(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        eng::Vec3 back = cam->worldToScreen(world);
        // One pixel is about 0.0099 world units, so this tolerance matches the 1e-4 used for world
        // positions.
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    }
    for (eng::Vec3 p : {eng::Vec3{-3.25f, 2.5f, 0}, eng::Vec3{4, -7.75f, 0}}) {
        eng::Vec3 back = cam->screenToWorld(cam->worldToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
    // Hiding the camera leaves no main camera.
    s.findRoot("Main Camera")->setActive(false);
    EXPECT_EQ(eng::Camera::main(), nullptr);
}
