// Animation clips and the animator: key sampling, applying tracks, events once per pass, copies.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using eng::AnimationClip;
using eng::Animator;

// An engine with one loaded scene, running frames of 1/16 s so that clip times add up exactly.
struct AnimScene {
    eng::HeadlessBackend backend;
    // Declared after backend, which it refers to, so that it is built after it and destroyed
    // before it.
    eng::Engine engine{backend};
    eng::Scene* scene = nullptr;

    explicit AnimScene(std::function<void(eng::Scene&)> build) {
        backend.setFrameSeconds(1.0 / 16);
        // With immediate loads the builder has run by the time loadAdditive returns. The find
        // below relies on it, and so do the tests that capture pointers in their builder and use
        // them without running a frame.
        engine.scenes().setImmediateLoads(true);
        engine.scenes().registerBuilder("Scenes/Anim", std::move(build));
        engine.scenes().loadAdditive("Scenes/Anim");
        // The scene is found by the last part of the path it was registered under.
        scene = engine.scenes().find("Anim");
    }
};

TEST(AnimationTrack, SamplesKeysWithTheirEasing) {
    eng::AnimationTrack<eng::Vec3> track;
    // Added out of order on purpose: the track keeps them sorted.
    track.add(1.0f, {0, 0, 0});
    track.add(0.0f, {1, 1, 1});
    // A key's easing shapes the stretch that starts at it: from 0 to 0.5 the track is linear,
    // giving 2 at 0.25, and InCubic applies from 0.5 to 1.
    track.add(0.5f, {3, 3, 3}, eng::Ease::InCubic);
    struct Case {
        float t;
        float expected;
    };
    // Times outside the keys take the nearest key's value, so -1 gives 1 and 2 gives 0.
    const std::vector<Case> cases = {
        {-1.0f, 1}, {0.0f, 1}, {0.25f, 2}, {0.5f, 3}, {0.75f, 3 - 3 * 0.125f},  // InCubic at half way: 0.125 of the way
        {1.0f, 0},  {2.0f, 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(track.sample(c.t).x, c.expected) << "t " << c.t;
}

TEST(AnimatorTracks, AppliesInterpolatedKeysToItsObjectAtFrameTimes) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 1;
    clip->scale.add(0, {1, 1, 1});
    clip->scale.add(1, {3, 5, 1});
    // The first position key comes late on purpose: before 0.5 s its value already holds, which is
    // why the position is (0, 2, 0) from the start.
    clip->position.add(0.5f, {0, 2, 0});
    clip->position.add(1, {4, 2, 0});
    clip->color.add(0, {1, 1, 1, 1});
    clip->color.add(1, {0, 0, 0, 0});

    // The colour belongs to whichever drawable the object has.
    using Colored = std::function<eng::Color*(eng::GameObject&)>;
    // Each entry adds its drawable and returns the address of that component's colour, so one set
    // of checks serves all three kinds.
    const std::vector<std::pair<const char*, Colored>> drawables = {
        {"sprite", [](eng::GameObject& g) { return &g.addComponent<eng::SpriteRenderer>().color; }},
        {"image", [](eng::GameObject& g) { return &g.addComponent<eng::Image>().color; }},
        {"text", [](eng::GameObject& g) { return &g.addComponent<eng::Text>().color; }},
    };
    for (const auto& drawable : drawables) {
        const char* kind = drawable.first;
        const Colored& add = drawable.second;
        // Both pointers are filled by the builder, which runs inside the AnimScene constructor.
        eng::GameObject* go = nullptr;
        eng::Color* color = nullptr;
        AnimScene as([&](eng::Scene& s) {
            go = &s.createRoot("animated");
            color = add(*go);
            go->addComponent<Animator>(clip);
        });
        // Shown with playOnShow: the first keys are on at once.
        EXPECT_EQ(go->transform().localScale, (eng::Vec3{1, 1, 1})) << kind;
        EXPECT_EQ(go->transform().localPosition, (eng::Vec3{0, 2, 0})) << kind;
        as.engine.run(4);  // 0.25 s
        // A quarter of the way: x is 1 + 2 * 0.25 = 1.5 and y is 1 + 4 * 0.25 = 2, while the
        // colour has gone from 1 to 0.75.
        EXPECT_EQ(go->transform().localScale, (eng::Vec3{1.5f, 2, 1})) << kind;
        EXPECT_EQ(go->transform().localPosition, (eng::Vec3{0, 2, 0})) << kind;
        EXPECT_EQ(*color, (eng::Color{0.75f, 0.75f, 0.75f, 0.75f})) << kind;
        as.engine.run(8);  // 0.75 s
        // 0.75 s is half way between the position keys at 0.5 and 1, so x is 2.
        EXPECT_EQ(go->transform().localPosition, (eng::Vec3{2, 2, 0})) << kind;
        as.engine.run(8);  // past the end: the last keys stay
        EXPECT_FALSE(go->getComponent<Animator>()->isPlaying()) << kind;
        EXPECT_EQ(go->transform().localScale, (eng::Vec3{3, 5, 1})) << kind;
        EXPECT_EQ(*color, (eng::Color{0, 0, 0, 0})) << kind;
    }
}

// Which frames each event fired in, by name.
using Fired = std::map<std::string, std::vector<int>>;

// Builds a clip whose events note the current frame number under their own name. The callbacks
// hold fired by reference, so the map must outlive every use of the clip; the names are copied
// into them.
std::shared_ptr<AnimationClip> recordingClip(float duration, bool loop,
                                             const std::vector<std::pair<float, std::string>>& events, Fired& fired) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = duration;
    clip->loop = loop;
    for (const auto& event : events)
        clip->addEvent(event.first, [&fired, name = event.second](eng::GameObject&) {
            fired[name].push_back(static_cast<int>(eng::engine().time().frameCount()));
        });
    return clip;
}

TEST(AnimatorEvents, EachEventFiresOncePerPassInTheFrameThatReachesIt) {
    struct Case {
        const char* name;
        float duration;
        bool loop;
        std::vector<std::pair<float, std::string>> events;
        int frames;  // of 1/16 s
        Fired expected;
    };
    // Frame n ends at n/16 s. The events at 0.15 and 0.18 both lie between frame 2 (0.125) and
    // frame 3 (0.1875), so both fire in frame 3. The looping clip lasts 8 frames: its end fires in
    // frame 8 and the next start in frame 9.
    const std::vector<Case> cases = {
        {"start, jumped pair, exact frame time, end",
         1.0f,
         false,
         {{0, "start"}, {0.15f, "a"}, {0.18f, "b"}, {0.5f, "half"}, {1.0f, "end"}},
         24,
         {{"start", {1}}, {"a", {3}}, {"b", {3}}, {"half", {8}}, {"end", {16}}}},
        {"looping clip fires every pass, both ends included",
         0.5f,
         true,
         {{0, "start"}, {0.25f, "mid"}, {0.5f, "end"}},
         16,
         {{"start", {1, 9}}, {"mid", {4, 12}}, {"end", {8, 16}}}},
        {"events past the duration never fire", 0.5f, false, {{0.75f, "late"}, {0.5f, "end"}}, 16, {{"end", {8}}}},
    };
    for (const auto& c : cases) {
        Fired fired;
        auto clip = recordingClip(c.duration, c.loop, c.events, fired);
        AnimScene as([&](eng::Scene& s) { s.createRoot("animated").addComponent<Animator>(clip); });
        as.engine.run(static_cast<std::uint64_t>(c.frames));
        EXPECT_EQ(fired, c.expected) << c.name;
    }
}

TEST(AnimatorEvents, OneLongStepRunsEveryPassItCovers) {
    Fired fired;
    auto clip = recordingClip(0.5f, true, {{0, "start"}, {0.25f, "mid"}, {0.5f, "end"}}, fired);
    Animator* an = nullptr;
    AnimScene as([&](eng::Scene& s) {
        an = &s.createRoot("animated").addComponent<Animator>(clip);
        // Switched off while the scene is still being built, so that showing the object does not
        // start the clip and the whole step comes from the advance below.
        an->playOnShow = false;
    });
    an->play();
    // 2.2 s cover four whole passes of 0.5 s and 0.2 s of a fifth. The fifth pass fires its start
    // but does not reach mid at 0.25, hence 5, 4 and 4.
    an->advance(2.2f);
    EXPECT_EQ(fired["start"].size(), 5u);
    EXPECT_EQ(fired["mid"].size(), 4u);
    EXPECT_EQ(fired["end"].size(), 4u);
    // Compared with a tolerance because 2.2 and 0.2 have no exact float value.
    EXPECT_NEAR(an->time(), 0.2f, 1e-5f);
}

TEST(AnimatorEvents, AnEventThatStopsOrRestartsEndsTheStep) {
    for (bool restart : {false, true}) {
        std::vector<std::string> log;
        auto clip = std::make_shared<AnimationClip>();
        clip->duration = 1;
        clip->addEvent(0.2f, [&](eng::GameObject& g) {
            log.push_back("first");
            auto* an = g.getComponent<Animator>();
            restart ? an->play() : an->stop();
        });
        clip->addEvent(0.3f, [&](eng::GameObject&) { log.push_back("second"); });
        Animator* an = nullptr;
        AnimScene as([&](eng::Scene& s) { an = &s.createRoot("animated").addComponent<Animator>(clip); });
        // A single step that covers both events, 0.2 and 0.3: the second would be logged if the
        // step went on after the first callback.
        an->advance(0.5f);
        EXPECT_EQ(log, (std::vector<std::string>{"first"})) << "restart " << restart;
        EXPECT_EQ(an->isPlaying(), restart);
        // After a stop the time stands at the end of the whole step, 0.5, not at the event's 0.2.
        // After a restart it is 0, with nothing of the old step carried over.
        EXPECT_FLOAT_EQ(an->time(), 0.0f + (restart ? 0.0f : 0.5f));
    }
}

TEST(AnimatorCopy, ACopyAnimatesAndReportsItsOwnObject) {
    std::vector<eng::GameObject*> seen;
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 0.5f;
    clip->scale.add(0, {1, 1, 1});
    clip->scale.add(0.5f, {2, 2, 2});
    // Both animators share this clip, so the object passed in is what tells whose event it was.
    clip->addEvent(0.5f, [&](eng::GameObject& g) { seen.push_back(&g); });
    eng::GameObject* original = nullptr;
    AnimScene as([&](eng::Scene& s) {
        original = &s.createRoot("StartTile");
        // The original has to stay still, otherwise its scale and its event could not be told from
        // the copy's.
        original->addComponent<Animator>(clip).playOnShow = false;
    });
    auto& copy = as.engine.instantiate(*original, nullptr);
    auto* copied = copy.getComponent<Animator>();
    ASSERT_NE(copied, original->getComponent<Animator>());
    copied->play();
    // Eight frames are 0.5 s, exactly the clip's end, so the last scale is on and the end event
    // has fired once.
    as.engine.run(8);
    EXPECT_EQ(copy.transform().localScale, (eng::Vec3{2, 2, 2}));
    EXPECT_EQ(original->transform().localScale, (eng::Vec3{1, 1, 1}));
    EXPECT_FALSE(original->getComponent<Animator>()->isPlaying());
    EXPECT_EQ(seen, (std::vector<eng::GameObject*>{&copy}));
}

}  // namespace
