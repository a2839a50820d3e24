// The tween facility driven by the frame loop: ping-pong legs, completion order, delays,
// cancelling, targets that go away and one-step sequences.
#include <gtest/gtest.h>

#include <functional>

#include "../core/TestWorld.h"
#include "engine/render/SpriteRenderer.h"

using enginetest::TestWorld;
using Log = std::vector<std::string>;

namespace {

// Runs a function from its onFrame in one chosen frame, as game code starts its tweens.
struct Starter : eng::Cloneable<Starter> {
    std::uint64_t atFrame = 1;
    std::function<void()> fn;
    void onFrame() override {
        // Equality makes the function run once, and a Starter that was given no function does
        // nothing.
        if (eng::engine().time().frameCount() == atFrame && fn) fn();
    }
};

// A world with two targets and a Starter. A has a sprite renderer, so its colour can be tweened as
// well; B has only its transform.
struct TweenWorld : TestWorld {
    eng::Scene* scene = nullptr;
    TweenWorld() {
        scene = &load("Tween", [](eng::Scene& s) {
            s.createRoot("A").addComponent<eng::SpriteRenderer>();
            s.createRoot("B");
            s.createRoot("Starter").addComponent<Starter>();
        });
    }
    // Looked up by name on each call and not checked for null, so it must not be called once A has
    // been destroyed.
    eng::GameObject& a() { return *scene->findRoot("A"); }
    eng::GameObject& b() { return *scene->findRoot("B"); }
    // There is one slot: a second call replaces the first, and the frame must still lie ahead when
    // it is set.
    void startAt(std::uint64_t frame, std::function<void()> fn) {
        auto* s = scene->findRoot("Starter")->getComponent<Starter>();
        s->atFrame = frame;
        s->fn = std::move(fn);
    }
    eng::Tweens& tweens() { return engine.tweens(); }
};

}  // namespace

TEST(Tween, PingPongOfFourLegsGoesOutAndBackTwiceAndCompletesOnceAfterItsFullTime) {
    for (bool fromFrame : {false, true}) {
        Log log;
        TweenWorld w;
        std::vector<float> xs;
        int completions = 0;
        std::uint64_t completedAt = 0;
        auto start = [&] {
            // Each leg takes 0.3 s, or 18 frames, so four legs take 72: the scale goes 1, 2, 1, 2,
            // 1, and the action must run only after the last leg.
            w.tweens().scale(w.a(), {2, 2, 1}, 0.3f).pingPong(4).onComplete([&] {
                ++completions;
                completedAt = w.engine.time().frameCount();
            });
        };
        // Made between frames, or from onFrame in frame 5: either way 72 frames of 1/60 s later.
        std::uint64_t begin = 0;
        if (fromFrame) {
            begin = 5;
            w.startAt(5, start);
        } else {
            start();
        }
        for (int i = 0; i < 100; ++i) {
            w.frames(1);
            // Samples start after the frame in which the tween was made, so both ways of starting
            // it are judged on the same stretch of values.
            if (w.engine.time().frameCount() > begin) xs.push_back(w.a().transform().localScale.x);
        }
        EXPECT_EQ(completions, 1) << fromFrame;
        EXPECT_EQ(completedAt, begin + 72) << fromFrame;
        EXPECT_FLOAT_EQ(w.a().transform().localScale.x, 1.0f) << "ends at the start value";
        int peaks = 0, troughs = 0;
        // A turn needs a strict change on both sides, so the flat run after the end does not count
        // as a trough. The first and last samples lack a neighbour and are left out.
        for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
            if (xs[i] > xs[i - 1] && xs[i] > xs[i + 1]) ++peaks;
            if (xs[i] < xs[i - 1] && xs[i] < xs[i + 1]) ++troughs;
        }
        EXPECT_EQ(peaks, 2) << fromFrame;
        EXPECT_EQ(troughs, 1) << "one turn at the start value between the two trips";
        // A leg ends exactly on a frame, so one sample reaches the target itself.
        EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 2.0f, 1e-4f);
    }
}

TEST(Tween, CompletionsRunInTheOrderTheTweensEnd) {
    TweenWorld w;
    Log order;
    // The name is copied into the returned action, while the list is held by reference.
    auto note = [&](std::string n) { return [&order, n] { order.push_back(n); }; };
    // The slowest tween is made first, so order of creation and order of ending differ. Only the
    // two that end together, after 0.1 s, fall back on creation order.
    w.tweens().scale(w.a(), {2, 2, 1}, 0.3f).onComplete(note("a-slow"));
    w.tweens().moveY(w.b(), 3, 0.1f).onComplete(note("b-fast"));
    w.tweens().color(w.a(), {1, 0, 0, 1}, 0.2f).ease(eng::Ease::OutQuint).onComplete(note("a-colour"));
    w.tweens().moveY(w.a(), 1, 0.1f).onComplete(note("a-fast"));  // ends with b-fast: made later
    w.frames(30);
    EXPECT_EQ(order, (Log{"b-fast", "a-fast", "a-colour", "a-slow"}));
    EXPECT_FLOAT_EQ(w.b().transform().position().y, 3.0f);
    EXPECT_EQ(w.a().getComponent<eng::SpriteRenderer>()->color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(w.tweens().count(), 0u);
}

TEST(Tween, StartValueIsTakenWhenTheDelayEnds) {
    TweenWorld w;
    // The delay and the run each take 30 frames, so the tween ends in frame 60.
    w.tweens().scale(w.a(), {3, 3, 1}, 0.5f).delay(0.5f);
    w.frames(15);
    w.a().transform().localScale = {2, 2, 1};  // changed during the delay
    w.frames(15 + 15);                         // delay over, half of the run
    // Halfway from the changed value 2 to 3 is 2.5; had the start been taken when the tween was
    // made, it would be halfway from 1 to 3, that is 2.
    EXPECT_NEAR(w.a().transform().localScale.x, 2.5f, 1e-3f);
    w.frames(20);
    EXPECT_FLOAT_EQ(w.a().transform().localScale.x, 3.0f);
}

TEST(Tween, CancellingOneObjectOrAllRunsCompletionsOnlyWhenAskedAndOnlyOnce) {
    {
        TweenWorld w;
        int a = 0, b = 0;
        w.tweens().scale(w.a(), {2, 2, 1}, 0.5f).onComplete([&] { ++a; });
        w.tweens().moveY(w.a(), 5, 0.5f).onComplete([&] { ++a; });
        w.tweens().scale(w.b(), {2, 2, 1}, 0.5f).onComplete([&] { ++b; });
        w.frames(5);
        w.tweens().cancel(w.a());
        // The cancel takes effect within the call, without waiting for a frame.
        EXPECT_FALSE(w.tweens().isTweening(w.a()));
        // Five of 30 frames have run, so the scale is partway; it must stay there, neither jumping
        // to the target nor going back.
        float frozen = w.a().transform().localScale.x;
        w.frames(60);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 1) << "other objects go on";
        EXPECT_FLOAT_EQ(w.a().transform().localScale.x, frozen);
    }
    {
        TweenWorld w;
        int runs = 0;
        w.tweens().scale(w.a(), {2, 2, 1}, 0.5f).onComplete([&] { ++runs; });
        // An action waiting in a sequence counts as pending too, and cancelAll(false) must drop it
        // along with the tween.
        w.tweens().sequenceAction([&] { ++runs; });
        w.tweens().cancelAll(false);
        w.frames(60);
        EXPECT_EQ(runs, 0);
    }
    {
        TweenWorld w;
        int first = 0, second = 0, followUp = 0;
        w.tweens().scale(w.a(), {2, 2, 1}, 0.5f).onComplete([&] {
            ++first;
            // A tween started by a completion action survives the cancel that ran it.
            w.tweens().scale(w.b(), {4, 4, 1}, 0.2f).onComplete([&] { ++followUp; });
        });
        w.tweens().moveY(w.b(), 2, 0.5f).onComplete([&] { ++second; });
        w.frames(3);
        w.tweens().cancelAll(true);
        // No frame has run since the cancel, so the completions ran inside cancelAll itself.
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        // Both cancelled tweens are gone, and what remains is the follow-up that the first
        // completion made.
        EXPECT_EQ(w.tweens().count(), 1u);
        // This runs well past the original 0.5 s, so a completion that fired a second time would
        // be seen.
        w.frames(60);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(followUp, 1);
        EXPECT_FLOAT_EQ(w.b().transform().localScale.x, 4.0f);
    }
}

TEST(Tween, ATweenWhoseTargetIsDestroyedEndsWithoutCompleting) {
    TweenWorld w;
    int runs = 0;
    w.tweens().scale(w.a(), {2, 2, 1}, 0.5f).onComplete([&] { ++runs; });
    w.frames(3);
    w.a().destroy();
    // The tween would have ended in frame 30, so 60 more frames are enough to show a late
    // completion.
    w.frames(60);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(w.tweens().count(), 0u);
}

TEST(Tween, SequenceActionRunsAtTheNextStepNotInsideTheCall) {
    TweenWorld w;
    Log log;
    // Starting from onFrame shows the order within a frame: "made" is logged before "action@2", so
    // the step that runs actions comes after onFrame.
    w.startAt(2, [&] {
        w.tweens().sequenceAction([&] {
            log.push_back("action@" + std::to_string(w.engine.time().frameCount()));
            // One made by an action waits for the step after.
            w.tweens().sequenceAction(
                [&] { log.push_back("chained@" + std::to_string(w.engine.time().frameCount())); });
        });
        log.push_back("made");
    });
    w.frames(1);
    EXPECT_TRUE(log.empty());
    // Frames 2 to 4: the last one is spare and would show an action that ran twice.
    w.frames(3);
    EXPECT_EQ(log, (Log{"made", "action@2", "chained@3"}));
}
