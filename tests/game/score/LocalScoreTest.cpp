// The floating local score: placed at the world origin's screen point, grows, fades in, drops away.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/score/LocalScore.h"

// Builds one scene holding a camera, an owner with the LocalScore and a separate text object, then
// steps the engine and compares position, alpha and scale at set times. The pointers are filled by
// the scene builder, so they are usable only after the load.
TEST(ScoreLocalScore, PopsOutAtTheOriginFadesInAndShrinksAway) {
    eng::HeadlessBackend backend;
    eng::Engine engine(backend);
    eng::Camera* cam = nullptr;
    eng::GameObject* text = nullptr;
    eng::Text* label = nullptr;
    engine.scenes().registerBuilder("Scenes/Float", [&](eng::Scene& s) {
        auto& camera = s.createRoot("Main Camera");
        camera.setTag("MainCamera");
        camera.transform().localPosition = {1, 2, -10};
        cam = &camera.addComponent<eng::Camera>();
        auto& owner = s.createRoot("LocalScore");
        // The drop at the end is measured from this height, not from where the text started: 900 -
        // 500 = 400.
        owner.transform().localPosition = {0, 900, 0};
        text = &s.createRoot("FloatingText");
        label = &text->addComponent<eng::Text>("+12");
        // With playOnShow off, particles seen playing later were started by the LocalScore.
        text->addComponent<eng::ParticleSystem>().playOnShow = false;
        auto& local = owner.addComponent<tess::LocalScore>();
        local.textOBject = text;
        local.TextObj = label;
    });
    // Makes loadAdditive run the builder before it returns; cam is dereferenced right after.
    engine.scenes().setImmediateLoads(true);
    engine.scenes().loadAdditive("Scenes/Float");

    const eng::Vec3 start = cam->worldToScreen({0, 0, 1});
    EXPECT_FLOAT_EQ(text->transform().position().x, start.x);
    EXPECT_FLOAT_EQ(text->transform().position().y, start.y);
    EXPECT_TRUE(text->getComponent<eng::ParticleSystem>()->isPlaying());

    engine.run(1);
    EXPECT_LT(label->color.a, 0.05f);
    engine.run(30);  // 0.5 s
    EXPECT_NEAR(text->transform().position().y, start.y + 100, 0.5f);
    engine.run(12);  // past 0.7 s: the fade has stopped short of opaque
    // 178 of 255 is an alpha of about 0.7, reached after 43 frames in all.
    EXPECT_NEAR(label->color.a * 255, 178, 5);
    EXPECT_NEAR(text->transform().localScale.x, 2, 0.01f);
    engine.run(30);  // past 1.1 s
    EXPECT_EQ(text->transform().localScale, eng::Vec3(0, 0, 0));
    EXPECT_NEAR(text->transform().position().y, 900 - 500, 0.5f);
    EXPECT_TRUE(text->activeSelf()) << "nothing hides it afterwards";
}
