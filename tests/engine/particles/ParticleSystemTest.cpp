// Particle systems on the headless backend: states over children, emission, ageing, drawing, copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using eng::ParticleSystem;

// An engine with one loaded scene whose content the test builds.
struct ParticleScene {
    // Must come before the engine, which is constructed with a reference to it and is destroyed
    // first.
    eng::HeadlessBackend backend;
    eng::Engine engine{backend};
    eng::Scene* scene = nullptr;

    explicit ParticleScene(std::function<void(eng::Scene&)> build) {
        // With immediate loads the builder runs inside this constructor, so the pointers a test
        // sets from its builder are ready on the next line. The setting stays on for the life of
        // the fixture.
        engine.scenes().setImmediateLoads(true);
        engine.scenes().registerBuilder("Scenes/Fx", std::move(build));
        engine.scenes().loadAdditive("Scenes/Fx");
        scene = engine.scenes().find("Fx");
    }
    std::size_t drawnParticles() const {
        std::size_t n = 0;
        // The comparison adds 0 or 1 per item. The count describes the last frame drawn, so it
        // changes with engine.run and not with a call such as stop().
        for (auto& item : backend.lastFrame().items) n += item.kind == eng::DrawKind::Particle;
        return n;
    }
};

// Emits only what a test asks for, and particles stand still where they are born.
ParticleSystem& addQuietSystem(eng::GameObject& go) {
    auto& ps = go.addComponent<ParticleSystem>();
    // Set while the scene is still being built, before the object is shown; otherwise showing it
    // would start the system before the test calls play().
    ps.playOnShow = false;
    ps.rateOverTime = 0;
    // An equal minimum and maximum leave no random spread in the speed.
    ps.startSpeedMin = ps.startSpeedMax = 0;
    // Longer than the runs that count emitted particles, so none dies and lowers the count.
    ps.startLifetime = 10;
    return ps;
}

char stateOf(const ParticleSystem& ps) {
    // The three flags add up as 0 or 1 each; a sum other than 1 gives '?', which matches no
    // expected string.
    int states = ps.isPlaying() + ps.isPaused() + ps.isStopped();
    if (states != 1) return '?';  // exactly one state holds at a time
    return ps.isPlaying() ? 'P' : ps.isPaused() ? 'A' : 'S';
}

TEST(ParticleSystemState, TransitionsReachDescendantsUnlessAskedNotTo) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> calls;
        const char* states;  // root, child, grandchild: P playing, A paused, S stopped
    };
    const std::vector<Case> cases = {
        {"fresh", [](ParticleSystem&) {}, "SSS"},
        {"play", [](ParticleSystem& p) { p.play(); }, "PPP"},
        {"play root only", [](ParticleSystem& p) { p.play(false); }, "PSS"},
        {"pause",
         [](ParticleSystem& p) {
             p.play();
             p.pause();
         },
         "AAA"},
        {"pause root only",
         [](ParticleSystem& p) {
             p.play();
             // Leaves the descendants playing under a paused root: the flag limits the call to
             // this one system.
             p.pause(false);
         },
         "APP"},
        {"pause from stopped", [](ParticleSystem& p) { p.pause(); }, "AAA"},
        {"resume",
         [](ParticleSystem& p) {
             p.play();
             p.pause();
             // The second play() reaches the paused descendants as well and sets them going again.
             p.play();
         },
         "PPP"},
        {"stop",
         [](ParticleSystem& p) {
             p.play();
             p.stop();
         },
         "SSS"},
        {"stop root only",
         [](ParticleSystem& p) {
             p.play();
             p.stop(false);
         },
         "SPP"},
        {"stop while paused",
         [](ParticleSystem& p) {
             p.play();
             p.pause();
             // A pause does not shield a system from stop(); all three end as stopped, not paused.
             p.stop();
         },
         "SSS"},
    };
    for (const auto& c : cases) {
        ParticleSystem *root = nullptr, *child = nullptr, *grandchild = nullptr;
        // A new engine and hierarchy for each case, so no state carries over from the case before.
        ParticleScene fx([&](eng::Scene& s) {
            auto& r = s.createRoot("root");
            root = &addQuietSystem(r);
            auto& ch = r.addChild("child");
            // The grandchild is active itself but hidden through its parent, so the walk must go
            // through inactive objects.
            ch.setActive(false);  // hidden descendants follow too
            child = &addQuietSystem(ch);
            grandchild = &addQuietSystem(ch.addChild("grandchild"));
        });
        c.calls(*root);
        std::string got{stateOf(*root), stateOf(*child), stateOf(*grandchild)};
        EXPECT_EQ(got, c.states) << c.name;
    }
}

TEST(ParticleSystemState, PlayResumesAPauseButRestartsAfterAStop) {
    ParticleSystem* ps = nullptr;
    ParticleScene fx([&](eng::Scene& s) {
        ps = &addQuietSystem(s.createRoot("fx"));
        // Well above the 0.5 s simulated, so time() cannot wrap round into a new loop.
        ps->duration = 5;
    });
    ps->play();
    ps->simulate(0.5f);
    ps->pause();
    // A paused system ignores the step: time stays at 0.5 and does not reach 1.0.
    ps->simulate(0.5f);
    ps->play();
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    ps->play();  // playing already: no restart
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    ps->stop();
    // Pausing a stopped system must not bring back the old position: the play() that follows
    // starts from 0, not from 0.5.
    ps->pause();
    ps->play();
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST(ParticleSystemState, PlayOnShowStartsOnlyUnpausedSystems) {
    ParticleSystem *plain = nullptr, *paused = nullptr;
    eng::GameObject* holder = nullptr;
    ParticleScene fx([&](eng::Scene& s) {
        holder = &s.createRoot("holder");
        // Keeps both systems hidden during the load, so playOnShow has not acted before the pause
        // below.
        holder->setActive(false);
        // Added directly and not through addQuietSystem, because this test needs playOnShow at its
        // default.
        plain = &holder->addChild("plain").addComponent<ParticleSystem>();
        paused = &holder->addChild("paused").addComponent<ParticleSystem>();
    });
    EXPECT_TRUE(plain->isStopped());
    paused->pause();
    // Shows both at once: the stopped system starts, while the one paused beforehand keeps its
    // pause.
    holder->setActive(true);
    EXPECT_TRUE(plain->isPlaying());
    EXPECT_TRUE(paused->isPaused());
}

TEST(ParticleSystemEmission, CountsFromBurstsRateAndCapacity) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> set;
        int frames;  // of 1/16 s
        float expected;
        float tolerance;
    };
    const std::vector<Case> cases = {
        {"one burst",
         [](ParticleSystem& p) {
             p.bursts = {{0, 12}};
         },
         4, 12, 0},
        {"second burst not yet due",
         [](ParticleSystem& p) {
             // Four frames cover 4/16 = 0.25 s, short of the second burst at 0.5 s.
             p.bursts = {{0, 5}, {0.5f, 7}};
         },
         4, 5, 0},
        {"both bursts",
         [](ParticleSystem& p) {
             // Nine frames cover 9/16 = 0.5625 s, just past 0.5 s, so 5 + 7 = 12.
             p.bursts = {{0, 5}, {0.5f, 7}};
         },
         9, 12, 0},
        {"burst at the end of the duration",
         [](ParticleSystem& p) {
             p.looping = false;
             // Sixteen frames add up to exactly 1.0 s, so a burst due on the very end of the run
             // must still fire, even without looping.
             p.bursts = {{1.0f, 3}};
         },
         16, 3, 0},
        {"burst repeats each loop",
         [](ParticleSystem& p) {
             // A loop lasts 4 frames. Fourteen frames cover 0.875 s, so loops begin at 0, 0.25,
             // 0.5 and 0.75 s: 4 bursts of 5 make 20.
             p.duration = 0.25f;
             p.bursts = {{0, 5}};
         },
         14, 20, 0},
        {"bursts end with the duration",
         [](ParticleSystem& p) {
             // The same 14 frames as above, but without looping only the burst at 0 fires.
             p.looping = false;
             p.duration = 0.25f;
             p.bursts = {{0, 5}};
         },
         14, 5, 0},
        {"rate", [](ParticleSystem& p) { p.rateOverTime = 32; }, 8, 16, 1},
        {"rate ends with the duration",
         [](ParticleSystem& p) {
             p.looping = false;
             // Emission lasts 0.5 s of the 2 s run: 32 per second for 0.5 s gives 16. The
             // tolerance of 1 allows for rounding at the ends.
             p.duration = 0.5f;
             p.rateOverTime = 32;
         },
         32, 16, 1},
        {"capacity",
         [](ParticleSystem& p) {
             // The burst asks for 20 and is cut at the capacity of 8.
             p.maxParticles = 8;
             p.bursts = {{0, 20}};
         },
         2, 8, 0},
    };
    for (const auto& c : cases) {
        ParticleSystem* ps = nullptr;
        ParticleScene fx([&](eng::Scene& s) { ps = &addQuietSystem(s.createRoot("fx")); });
        // 1/16 is exact in binary, so summed frame times carry no rounding error and the cases on
        // a boundary are stable.
        fx.backend.setFrameSeconds(1.0 / 16);
        // Runs after the load but before play(), so the settings are in place when emission
        // begins.
        c.set(*ps);
        ps->play();
        fx.engine.run(static_cast<std::uint64_t>(c.frames));
        EXPECT_NEAR(static_cast<float>(ps->particleCount()), c.expected, c.tolerance) << c.name;
    }
}

TEST(ParticleSystemLife, BurstParticlesDieAfterTheirLifetimeAndTheSystemStops) {
    ParticleSystem* ps = nullptr;
    ParticleScene fx([&](eng::Scene& s) {
        ps = &addQuietSystem(s.createRoot("fx"));
        ps->looping = false;
        // Emission ends after 4 frames and life after 8, so there is a stretch in which the system
        // is stopped but its particles still live.
        ps->duration = 0.25f;
        ps->startLifetime = 0.5f;
        ps->bursts = {{0, 12}};
    });
    fx.backend.setFrameSeconds(1.0 / 16);
    ps->play();
    fx.engine.run(8);  // born in frame 1, 7/16 s old
    EXPECT_EQ(ps->particleCount(), 12u);
    EXPECT_TRUE(ps->isStopped());  // emission is over, the particles live out
    // The ninth frame brings the age to 8/16 = 0.5 s; a particle dies when its age reaches the
    // lifetime, not after it.
    fx.engine.run(1);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_EQ(fx.drawnParticles(), 0u);
}

TEST(ParticleSystemLife, StopLetsParticlesLiveOutUnlessCleared) {
    for (bool clear : {false, true}) {
        ParticleSystem* ps = nullptr;
        ParticleScene fx([&](eng::Scene& s) {
            ps = &addQuietSystem(s.createRoot("fx"));
            ps->startLifetime = 0.5f;
            // About one particle per frame, so their ages differ when the system is stopped.
            ps->rateOverTime = 16;
        });
        fx.backend.setFrameSeconds(1.0 / 16);
        ps->play();
        fx.engine.run(4);
        std::size_t before = ps->particleCount();
        ASSERT_GT(before, 0u);
        ps->stop(true, clear);
        // Even the oldest particle is at most 5/16 s old here, below 8/16, so without clearing the
        // count must not have dropped, and a stopped system must not have added any.
        fx.engine.run(1);
        EXPECT_EQ(ps->particleCount(), clear ? 0u : before) << "clear " << clear;
        // Nine frames since the stop outlast the 8 frames of life, so even the youngest particle
        // is gone.
        fx.engine.run(8);
        EXPECT_EQ(ps->particleCount(), 0u) << "clear " << clear;
    }
}

TEST(ParticleSystemLife, PausedSystemKeepsAndDrawsItsParticlesWithoutAgeingThem) {
    ParticleSystem* ps = nullptr;
    ParticleScene fx([&](eng::Scene& s) {
        ps = &addQuietSystem(s.createRoot("fx"));
        ps->startLifetime = 0.5f;
        // Moving particles are needed here: if they stood still, equal rectangles would not prove
        // that the pause holds them.
        ps->startSpeedMin = ps->startSpeedMax = 1;
        ps->rateOverTime = 0;
        ps->bursts = {{0, 10}};
        ps->looping = false;
        ps->duration = 0.25f;
    });
    fx.backend.setFrameSeconds(1.0 / 16);
    ps->play();
    // Stops at 3/16 s, before the duration of 4/16 s ends, so the system is still playing when it
    // is paused.
    fx.engine.run(3);
    ps->pause();
    fx.engine.run(1);
    std::vector<eng::Rect> frozen;
    for (auto& item : fx.backend.lastFrame().items) frozen.push_back(item.rect);
    // 40 frames are 2.5 s, five times the lifetime, so any ageing during the pause would empty the
    // system.
    fx.engine.run(40);
    EXPECT_TRUE(ps->isPaused());  // its duration would have run out long ago
    EXPECT_EQ(ps->particleCount(), 10u);
    // Asserted, so that the loop below does not index into a frame with too few items.
    ASSERT_EQ(fx.drawnParticles(), 10u);
    for (std::size_t i = 0; i < frozen.size(); ++i) EXPECT_EQ(fx.backend.lastFrame().items[i].rect, frozen[i]);
    ps->play();
    // The clock goes on from 3/16 to 4/16 s, which ends the duration: emission stops while the
    // particles, now 3/16 s old, live on.
    fx.engine.run(1);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 10u);
    fx.engine.run(5);  // 8/16 s of life in all
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST(ParticleSystemDraw, OneItemPerLiveParticleWithItsLook) {
    // Draw items are compared by the sprite's address, so the sprite must outlive the engine that
    // refers to it.
    static const eng::Sprite dot{"Dot"};
    ParticleSystem* ps = nullptr;
    ParticleScene fx([&](eng::Scene& s) {
        auto& go = s.createRoot("sparks");
        go.transform().localPosition = {2, 3, 0};
        ps = &addQuietSystem(go);
        ps->bursts = {{0, 7}};
        ps->startLifetime = 1;
        ps->startSizeMin = ps->startSizeMax = 0.4f;
        ps->sizeOverLifeEnd = 0;
        ps->startColor = {1, 0, 0, 1};
        ps->endColor = {0, 0, 1, 0};
        ps->sprite = &dot;
        ps->sortingOrder = 7;
        ps->additive = true;
    });
    fx.backend.setFrameSeconds(1.0 / 16);
    ps->play();
    // Particles born in this frame have age 0 and so show the start size and colour unchanged.
    fx.engine.run(1);
    ASSERT_EQ(fx.drawnParticles(), 7u);
    for (auto& item : fx.backend.lastFrame().items) {
        EXPECT_EQ(item.space, eng::DrawSpace::World);
        EXPECT_EQ(item.sprite, &dot);
        EXPECT_EQ(item.order, 7);
        EXPECT_TRUE(item.additive);
        EXPECT_EQ(item.object, "sparks");
        // The rectangle is centred on the object at (2, 3): 2 - 0.4 / 2 = 1.8 and 3 - 0.4 / 2 =
        // 2.8.
        EXPECT_EQ(item.rect, (eng::Rect{1.8f, 2.8f, 0.4f, 0.4f}));
        EXPECT_EQ(item.color, (eng::Color{1, 0, 0, 1}));
    }
    fx.engine.run(8);  // half way through life
    ASSERT_EQ(fx.drawnParticles(), 7u);
    const auto& item = fx.backend.lastFrame().items.front();
    // The age is 8/16 of a 1 s life. The size runs from 0.4 to 0, so it is 0.2 here, and the
    // rectangle shrinks about its centre, which stays at x = 2.
    EXPECT_FLOAT_EQ(item.rect.w, 0.2f);
    EXPECT_FLOAT_EQ(item.rect.center().x, 2.0f);
    // Halfway from (1, 0, 0, 1) to (0, 0, 1, 0) gives 0.5 for red, blue and alpha.
    EXPECT_FLOAT_EQ(item.color.r, 0.5f);
    EXPECT_FLOAT_EQ(item.color.b, 0.5f);
    EXPECT_FLOAT_EQ(item.color.a, 0.5f);
}

TEST(ParticleSystemDraw, WorldParticlesStayBehindAMovingObjectLocalOnesFollow) {
    for (bool inWorld : {true, false}) {
        eng::GameObject* go = nullptr;
        ParticleSystem* ps = nullptr;
        ParticleScene fx([&](eng::Scene& s) {
            go = &s.createRoot("fx");
            ps = &addQuietSystem(*go);
            ps->simulateInWorld = inWorld;
            ps->bursts = {{0, 1}};
        });
        ps->play();
        fx.engine.run(1);
        // Moved after the particle was born at the origin. Its own speed is 0, so the drawn
        // position depends on simulateInWorld alone: 0 in the world, 5 with the object.
        go->transform().localPosition = {5, 0, 0};
        fx.engine.run(1);
        ASSERT_EQ(fx.drawnParticles(), 1u);
        EXPECT_FLOAT_EQ(fx.backend.lastFrame().items.front().rect.center().x, inWorld ? 0.0f : 5.0f)
            << "in world " << inWorld;
    }
}

// A decoration drawn in steps: between steps its items are the same frame after frame (the
// screen has nothing to draw again), at each step they show the particles where a system drawn
// every frame shows them, and they are marked as a decoration.
TEST(ParticleSystemDraw, ADecorationDrawnInStepsChangesOnlyAtItsSteps) {
    ParticleSystem* stepped = nullptr;
    ParticleScene fx([&](eng::Scene& s) {
        for (const char* name : {"stars", "plain"}) {
            ParticleSystem& ps = addQuietSystem(s.createRoot(name));
            ps.startSpeedMin = ps.startSpeedMax = 1;
            ps.shapeArc = 0;  // every particle flies along +x: both systems' particles are alike
            ps.endColor = {1, 1, 1, 0};
            ps.bursts = {{0, 3}};
            ps.duration = 5;
            if (std::string(name) == "stars") {
                ps.ambient = true;
                ps.drawStep = 0.25f;
                stepped = &ps;
            }
        }
    });
    fx.backend.setFrameSeconds(1.0 / 16);
    for (auto& root : fx.scene->roots()) root->getComponent<ParticleSystem>()->play();
    using Look = std::vector<std::pair<eng::Rect, float>>;
    auto look = [&](const std::string& name) {
        Look out;
        for (auto& item : fx.backend.lastFrame().items) {
            if (item.object != name) continue;
            EXPECT_EQ(item.ambient, name == "stars");
            out.emplace_back(item.rect, item.color.a);
        }
        return out;
    };
    fx.engine.run(1);
    ASSERT_EQ(look("stars").size(), 3u);
    ASSERT_EQ(look("stars"), look("plain"));
    int changes = 0;
    Look last = look("stars");
    for (int frame = 0; frame < 16; ++frame) {  // one second: four steps
        fx.engine.run(1);
        Look now = look("stars");
        ASSERT_NE(look("plain"), last);  // the particles move and fade every frame
        if (now != last) {
            ++changes;
            EXPECT_EQ(now, look("plain")) << "frame " << frame;
        }
        last = now;
    }
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(stepped->particleCount(), 3u);
}

// Sparks draw from the looks' own generator: the game's stays where it was, so the hands to come
// do not depend on how long the effects ran.
TEST(ParticleSystemDraw, SameSeedSameParticlesAndTheGameGeneratorIsLeftAlone) {
    // Each call builds its own engine, so two runs share nothing but the seed.
    auto run = [](std::uint64_t seed) {
        ParticleSystem* ps = nullptr;
        ParticleScene fx([&](eng::Scene& s) {
            ps = &addQuietSystem(s.createRoot("fx"));
            // Undoes the fixed speed of addQuietSystem; speed and start position must vary for the
            // seed to show in the result.
            ps->startSpeedMin = 1;
            ps->startSpeedMax = 3;
            ps->shapeRadius = 0.5f;
            ps->bursts = {{0, 5}};
        });
        // Seeded before play(), so the burst is drawn from a known state.
        fx.engine.effectsRandom().setSeed(seed);
        // A copy of the state, not a reference, or the comparison after the run would compare the
        // generator with itself.
        const eng::Random::State game = fx.engine.random().state();
        ps->play();
        fx.engine.run(3);
        EXPECT_EQ(fx.engine.random().state(), game);
        std::vector<eng::Rect> rects;
        for (auto& item : fx.backend.lastFrame().items) rects.push_back(item.rect);
        return rects;
    };
    EXPECT_EQ(run(7), run(7));
    // Shows that the rectangles do depend on the seed; without it the equality above would also
    // hold for particles with no random part.
    EXPECT_NE(run(7), run(8));
}

TEST(ParticleSystemCopy, ACopyPlaysStopsAndAgesOnItsOwn) {
    eng::GameObject* original = nullptr;
    ParticleScene fx([&](eng::Scene& s) {
        original = &s.createRoot("Particles");
        auto& ps = addQuietSystem(*original);
        ps.bursts = {{0, 4}};
        addQuietSystem(original->addChild("inner")).bursts = {{0, 2}};
    });
    original->getComponent<ParticleSystem>()->play();
    // The original is copied while it plays and has 4 + 2 live particles, so state shared with the
    // copy would show below.
    fx.engine.run(1);
    auto& copy = fx.engine.instantiate(*original, nullptr);
    auto* copyPs = copy.getComponent<ParticleSystem>();
    auto* copyInner = copy.child(0)->getComponent<ParticleSystem>();
    ASSERT_NE(copyPs, original->getComponent<ParticleSystem>());
    // Whatever state the copy begins with, stopping and clearing it with its child gives a known
    // empty start. The checks on the original then show that neither call reached it.
    copyPs->stop(true, true);
    EXPECT_EQ(copyPs->particleCount(), 0u);
    EXPECT_TRUE(copyInner->isStopped());
    EXPECT_EQ(copyInner->particleCount(), 0u);
    EXPECT_TRUE(original->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(original->child(0)->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(original->getComponent<ParticleSystem>()->particleCount(), 4u);
    EXPECT_EQ(original->child(0)->getComponent<ParticleSystem>()->particleCount(), 2u);
    // Playing after a stop starts again at time 0, so the bursts due at 0 fire once more in the
    // copy and its child.
    copyPs->play();
    fx.engine.run(1);
    EXPECT_EQ(copyPs->particleCount(), 4u);
    EXPECT_EQ(copyInner->particleCount(), 2u);
    // Both hierarchies are drawn in the same frame: 4 + 2 particles from the original and as many
    // from the copy, 12 in all.
    EXPECT_EQ(fx.drawnParticles(), 2u * (4u + 2u));
}

}  // namespace
