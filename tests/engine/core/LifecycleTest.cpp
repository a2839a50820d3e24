// The order of lifecycle calls: scene load, later activation, hiding through a parent,
// destruction during a frame, and components added to live objects.
#include <gtest/gtest.h>

#include "TestWorld.h"

using enginetest::Recorder;
using enginetest::TestWorld;
using Log = std::vector<std::string>;

namespace {

// Destroys its own object in the frame given.
struct SelfDestroyer : eng::Cloneable<SelfDestroyer> {
    std::uint64_t atFrame = 0;
    void onFrame() override {
        if (eng::engine().time().frameCount() == atFrame) gameObject().destroy();
    }
};

// Notes, in its own frames, whether a watched object is still reachable.
struct Watcher : eng::Cloneable<Watcher> {
    // Does not keep the object alive: once the object is gone, get answers null.
    eng::Ref<eng::GameObject> watched;
    Log* log = nullptr;
    void onFrame() override {
        // An object that has been asked to go is still reachable for the rest of that frame, so
        // destroyed() is needed to tell the two states apart.
        if (eng::GameObject* g = watched.get())
            log->push_back(std::string("watch:") + (g->destroyed() ? "alive-destroying" : "alive"));
        else
            log->push_back("watch:gone");
    }
};

}  // namespace

TEST(Lifecycle, LoadCompletionCreatesAndShowsInTreeOrderThenStartsInsideTheCompletingFrame) {
    Log log;
    TestWorld w;
    // Two frames per load leave one frame in which the load is under way and the log must still be
    // empty.
    w.engine.scenes().setFramesPerLoad(2);
    w.engine.scenes().registerBuilder("Scenes/Tree", [&](eng::Scene& s) {
        auto& a = s.createRoot("A");
        a.addComponent<Recorder>(&log);
        auto& b = a.addChild("B");
        b.addComponent<Recorder>(&log);
        b.addChild("Bhidden").addComponent<Recorder>(&log);
        // Bhidden carries a Recorder too, but none of its calls may turn up in the expected log.
        b.findChild("Bhidden")->setActive(false);
        s.createRoot("C").addComponent<Recorder>(&log);
        // Two components on one object keep their order too.
        s.findRoot("C")->addComponent<Recorder>(&log);
    });
    auto op = w.engine.scenes().loadAdditive("Scenes/Tree");
    w.frames(1);
    EXPECT_TRUE(log.empty()) << "nothing runs before the load completes";
    EXPECT_FALSE(op->isDone);
    w.frames(1);
    ASSERT_TRUE(op->isDone);
    // Create and show come as a pair for each component, so C's second component is created after
    // its first has been shown. The starts wait until every active object has been shown, and no
    // frame call falls into this frame.
    Log expected{"A:create", "A:show", "B:create", "B:show",  "C:create", "C:show",
                 "C:create", "C:show", "A:start",  "B:start", "C:start",  "C:start"};
    EXPECT_EQ(log, expected) << "all of it inside the frame in which the load completed";
    log.clear();
    w.frames(1);
    EXPECT_EQ(log, (Log{"A:frame", "B:frame", "C:frame", "C:frame"}));
}

TEST(Lifecycle, StoredInactiveRootGetsNothingUntilShownThenEverythingInsideSetActive) {
    Log log;
    TestWorld w;
    eng::Scene& s = w.load("Stored", [&](eng::Scene& sc) {
        auto& p = sc.createRoot("P");
        // Hidden before it gets its component and children, so that nothing under P is ever live
        // while the scene is built.
        p.setActive(false);
        p.addComponent<Recorder>(&log);
        p.addChild("Q").addComponent<Recorder>(&log);
        auto& r = p.findChild("Q")->addChild("R");
        r.addComponent<Recorder>(&log);
    });
    w.frames(3);
    EXPECT_TRUE(log.empty());

    s.findRoot("P")->setActive(true);
    // No frame has been run since setActive, so whatever is in the log was called from within it.
    EXPECT_EQ(log,
              (Log{"P:create", "P:show", "Q:create", "Q:show", "R:create", "R:show", "P:start", "Q:start", "R:start"}));
    log.clear();
    w.frames(1);
    EXPECT_EQ(log, (Log{"P:frame", "Q:frame", "R:frame"}));
}

TEST(Lifecycle, HidingAndShowingThroughAParentRepeatsOnlyHideAndShow) {
    Log log;
    TestWorld w;
    eng::Scene& s = w.load("Parent", [&](eng::Scene& sc) {
        auto& p = sc.createRoot("P");
        p.addComponent<Recorder>(&log);
        auto& q = p.addChild("Q");
        q.addComponent<Recorder>(&log);
        auto& off = q.addChild("Off");
        off.addComponent<Recorder>(&log);
        // Off is hidden by its own flag, so hiding and showing P must leave it out both times.
        off.setActive(false);
    });
    eng::GameObject& p = *s.findRoot("P");
    // Drops the entries from the load, so that only the calls caused by setActive are compared.
    log.clear();

    p.setActive(false);
    EXPECT_EQ(log, (Log{"P:hide", "Q:hide"}));
    // activeInHierarchy takes the parents into account, activeSelf is the object's own flag. Q
    // keeps its flag while P is hidden, which is why it comes back with P and Off does not.
    EXPECT_FALSE(s.find("Q")->activeInHierarchy());
    EXPECT_TRUE(s.find("Q")->activeSelf());
    log.clear();
    w.frames(2);
    EXPECT_TRUE(log.empty()) << "hidden objects get no frames";

    p.setActive(true);
    EXPECT_EQ(log, (Log{"P:show", "Q:show"})) << "no second create or start";
    log.clear();
    p.setActive(true);
    EXPECT_TRUE(log.empty()) << "showing a shown object calls nothing";
}

TEST(Lifecycle, DestroyDuringAFrameKeepsTheObjectUntilTheEndThenHidesAndDestroys) {
    Log log;
    TestWorld w;
    eng::Scene& s = w.load("Destroy", [&](eng::Scene& sc) {
        auto& x = sc.createRoot("X");
        // The load counts no frame, so frame 2 is the second frames(1) below.
        x.addComponent<SelfDestroyer>().atFrame = 2;
        x.addComponent<Recorder>(&log);  // after the destroyer: must not get the frame of the request
        x.addChild("Y").addComponent<Recorder>(&log);
        // Z comes after X in the scene, so its Watcher runs later in the same frame and sees X
        // after the request.
        sc.createRoot("Z").addComponent<Watcher>().log = &log;
    });
    eng::GameObject& x = *s.findRoot("X");
    s.findRoot("Z")->getComponent<Watcher>()->watched = eng::Ref<eng::GameObject>(&x);
    // One reference each to the object, a component of it and its child: a single destroy has to
    // empty all three.
    eng::Ref<eng::GameObject> xRef(&x);
    eng::Ref<Recorder> recRef(x.getComponent<Recorder>());
    eng::Ref<eng::GameObject> yRef(x.findChild("Y"));
    log.clear();

    w.frames(1);
    EXPECT_EQ(log, (Log{"X:frame", "Y:frame", "watch:alive"}));
    log.clear();
    w.frames(1);  // X asks for its destruction in this frame
    EXPECT_FALSE(xRef);
    EXPECT_FALSE(recRef);
    EXPECT_FALSE(yRef);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "watch:alive-destroying") << "the object stays valid for the rest of the frame";
    // The watcher's entry comes first, because hide and destroy are not called until the frame's
    // own calls are over.
    Log rest(log.begin() + 1, log.end());
    // Each object is hidden, then destroyed; no frame call after the request.
    for (const char* name : {"X", "Y"}) {
        // Only the order within each object is checked; whether X or Y goes first is left open.
        auto hide = std::find(rest.begin(), rest.end(), std::string(name) + ":hide");
        auto destroy = std::find(rest.begin(), rest.end(), std::string(name) + ":destroy");
        ASSERT_NE(hide, rest.end()) << name;
        ASSERT_NE(destroy, rest.end()) << name;
        EXPECT_LT(hide, destroy) << name;
    }
    EXPECT_EQ(std::count_if(rest.begin(), rest.end(), [](auto& e) { return e.ends_with(":frame"); }), 0);
    // Hide and destroy for X and for Y make four, so nothing else was called.
    EXPECT_EQ(rest.size(), 4u);
    log.clear();
    w.frames(1);
    EXPECT_EQ(log, (Log{"watch:gone"}));
}

TEST(Lifecycle, ComponentAddedAtRuntimeStartsAtOnceOnAShownObjectAndWaitsOnAHiddenOne) {
    Log log;
    TestWorld w;
    eng::Scene& s = w.load("Runtime", [&](eng::Scene& sc) {
        sc.createRoot("Shown");
        sc.createRoot("Hidden").setActive(false);
    });
    w.frames(1);
    s.findRoot("Shown")->addComponent<Recorder>(&log);
    EXPECT_EQ(log, (Log{"Shown:create", "Shown:show", "Shown:start"}));
    log.clear();

    s.findRoot("Hidden")->addComponent<Recorder>(&log);
    // A child added to a shown object, with a component added afterwards, lives too.
    s.findRoot("Shown")->addChild("Kid").addComponent<Recorder>(&log);
    // The log holds Kid's calls alone, which also shows that the component added to Hidden just
    // before has had none yet.
    EXPECT_EQ(log, (Log{"Kid:create", "Kid:show", "Kid:start"}));
    log.clear();
    w.frames(1);
    EXPECT_EQ(log, (Log{"Shown:frame", "Kid:frame"}));
    log.clear();
    s.findRoot("Hidden")->setActive(true);
    // The calls that were held back all come now, in the same order as on a shown object.
    EXPECT_EQ(log, (Log{"Hidden:create", "Hidden:show", "Hidden:start"}));
}
