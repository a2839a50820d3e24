// Asynchronous and immediate scene loads, unloads, lookup by name and the active scene.
#include <gtest/gtest.h>

#include "TestWorld.h"

using enginetest::Recorder;
using enginetest::TestWorld;
using Log = std::vector<std::string>;

namespace {

// Asks for a load from its onFrame, once, and keeps the operation.
struct Loader : eng::Cloneable<Loader> {
    std::string path;
    std::shared_ptr<eng::AsyncOperation> op;
    void onFrame() override {
        // onFrame runs again in later frames; the null check keeps the first operation, which the
        // test goes on watching.
        if (!op) op = eng::engine().scenes().loadAdditive(path);
    }
};

// Asks for a load as its scene starts.
struct StartLoader : eng::Cloneable<StartLoader> {
    std::shared_ptr<eng::AsyncOperation>* op = nullptr;
    // The pointer must lead to a variable of the test before the scene starts, because onStart
    // writes through it without a check.
    explicit StartLoader(std::shared_ptr<eng::AsyncOperation>* o = nullptr) : op(o) {}
    void onStart() override { *op = eng::engine().scenes().loadAdditive("Scenes/Score"); }
};

}  // namespace

TEST(SceneManager, LoadRequestedInAFrameIsNotDoneInItAndCompletesLater) {
    Log log;
    TestWorld w;
    // Spreads the load over frames, so the loop below has unfinished states to look at.
    w.engine.scenes().setFramesPerLoad(3);
    w.engine.scenes().registerBuilder("Scenes/Game",
                                      [&](eng::Scene& s) { s.createRoot("G").addComponent<Recorder>(&log); });
    // load() switches immediate loads off again before it returns, so the request Loader makes in
    // the first frame takes the asynchronous way.
    eng::Scene& base = w.load("Base",
                              [](eng::Scene& s) { s.createRoot("L").addComponent<Loader>().path = "Scenes/Game"; });
    Loader& loader = *base.findRoot("L")->getComponent<Loader>();

    w.frames(1);
    ASSERT_TRUE(loader.op);
    EXPECT_FALSE(loader.op->isDone) << "never done in the frame of the request";
    EXPECT_EQ(w.engine.scenes().find("Game"), nullptr);
    float last = loader.op->progress;
    int frames = 1;
    // The limit of 20 keeps a load that never completes from hanging the test; the isDone check
    // after the loop then fails instead. Progress may stand still between frames but not fall.
    while (!loader.op->isDone && frames < 20) {
        EXPECT_GE(loader.op->progress, 0.0f);
        EXPECT_LE(loader.op->progress, 1.0f);
        EXPECT_GE(loader.op->progress, last);
        last = loader.op->progress;
        w.frames(1);
        ++frames;
    }
    EXPECT_TRUE(loader.op->isDone);
    EXPECT_FLOAT_EQ(loader.op->progress, 1.0f);
    EXPECT_GT(frames, 1);
    ASSERT_NE(w.engine.scenes().find("Game"), nullptr);
    // There is no "G:frame" entry: in the frame that completes the load, the new scene is created,
    // shown and started, but its onFrame is not called yet.
    EXPECT_EQ(log, (Log{"G:create", "G:show", "G:start"}));
}

TEST(SceneManager, ALoadAskedForByAStartingSceneCompletesWithIt) {
    TestWorld w;
    w.engine.scenes().registerBuilder("Scenes/Score", [](eng::Scene& s) { s.createRoot("S"); });
    std::shared_ptr<eng::AsyncOperation> next;
    w.engine.scenes().registerBuilder("Scenes/Start",
                                      [&](eng::Scene& s) { s.createRoot("L").addComponent<StartLoader>(&next); });
    // Nothing is built yet: the request waits for the next frame, and next stays null until
    // StartLoader writes it there.
    auto start = w.engine.scenes().loadAdditive("Scenes/Start");
    w.frames(1);
    // The scene asked for the next one as it started, inside the same advance of the loads.
    EXPECT_TRUE(start->isDone);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isDone);
    EXPECT_NE(w.engine.scenes().find("Score"), nullptr);
}

TEST(SceneManager, ImmediateLoadIsDoneInsideTheCallAndUnknownPathsAreDoneEmpty) {
    TestWorld w;
    w.engine.scenes().registerBuilder("Scenes/Score", [](eng::Scene& s) { s.createRoot("S"); });
    w.engine.scenes().setImmediateLoads(true);
    auto op = w.engine.scenes().loadAdditive("Scenes/Score");
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    // The scene is looked up by the last part of its path, while path() keeps the whole of it.
    ASSERT_NE(w.engine.scenes().find("Score"), nullptr);
    EXPECT_EQ(w.engine.scenes().find("Score")->path(), "Scenes/Score");

    // No builder is registered for this path. The caller still gets an operation, already done, so
    // waiting on it ends; the missing scene is the one sign of failure checked here.
    auto missing = w.engine.scenes().loadAdditive("Scenes/Nowhere");
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(w.engine.scenes().find("Nowhere"), nullptr);
}

TEST(SceneManager, UnloadHappensAtTheEndOfTheFrameAndDestroysItsObjects) {
    // Declared before the world, so it outlives the engine and any hook that runs while the engine
    // is torn down.
    Log log;
    TestWorld w;
    eng::Scene& keep = w.load("Base", [](eng::Scene& s) { s.createRoot("B"); });
    eng::Scene& game = w.load("GameScene", [&](eng::Scene& s) {
        auto& g = s.createRoot("G");
        g.addComponent<Recorder>(&log);
        g.addChild("Kid").addComponent<Recorder>(&log);
    });
    eng::Ref<eng::GameObject> g(game.findRoot("G"));
    eng::Ref<Recorder> kidRec(game.find("Kid")->getComponent<Recorder>());
    // Drops the entries written while loading, so the count below covers the unload alone.
    log.clear();

    auto op = w.engine.scenes().unload("GameScene");
    EXPECT_FALSE(op->isDone);
    // The request itself destroys nothing: objects, components and the scene stay usable until the
    // frame ends.
    EXPECT_TRUE(g && kidRec);
    EXPECT_NE(w.engine.scenes().find("GameScene"), nullptr);
    w.frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(g);
    EXPECT_FALSE(kidRec);
    EXPECT_EQ(w.engine.scenes().find("GameScene"), nullptr);
    EXPECT_EQ(w.engine.scenes().find("Base"), &keep);
    // The frame ran onFrame first; then each object was hidden and destroyed.
    Log ends = enginetest::without(log, ":frame");
    // Two objects with one hide and one destroy each; a hook called twice would show here.
    EXPECT_EQ(ends.size(), 4u);
    for (const char* n : {"G", "Kid"}) {
        auto hide = std::find(ends.begin(), ends.end(), std::string(n) + ":hide");
        auto destroy = std::find(ends.begin(), ends.end(), std::string(n) + ":destroy");
        ASSERT_NE(destroy, ends.end()) << n;
        // A missing hide is caught too: its iterator would be end(), which is not less than
        // destroy. The order between G and Kid is left open.
        EXPECT_LT(hide, destroy) << n;
    }

    // The same scene loads again as a fresh copy.
    w.engine.scenes().setImmediateLoads(true);
    // The builder that load() registered outlives the scene, so the path alone is enough to build
    // it again.
    w.engine.scenes().loadAdditive("Scenes/GameScene");
    ASSERT_NE(w.engine.scenes().find("GameScene"), nullptr);
    EXPECT_NE(w.engine.scenes().find("GameScene")->findRoot("G"), nullptr);
}

TEST(SceneManager, ActiveSceneChangesAreNotifiedWithPreviousAndNext) {
    std::vector<std::pair<std::string, std::string>> changes;
    TestWorld w;
    // The first activation has no previous scene, so null needs a printable form.
    auto name = [](eng::Scene* s) { return s ? s->name() : std::string("-"); };
    // Added before the first load, or the change from no scene to Base would be missed.
    w.engine.scenes().activeSceneChanged.add(
        [&](eng::Scene* prev, eng::Scene* next) { changes.emplace_back(name(prev), name(next)); });
    eng::Scene& base = w.load("Base", [](eng::Scene&) {});
    // A later load does not take over the active scene, so it adds no entry to changes.
    eng::Scene& game = w.load("GameScene", [](eng::Scene&) {});
    EXPECT_EQ(w.engine.scenes().activeScene(), &base) << "the first scene loaded becomes active";

    EXPECT_TRUE(w.engine.scenes().setActiveScene(&game));
    EXPECT_TRUE(w.engine.scenes().setActiveScene(&game));  // the same scene: no notification
    EXPECT_TRUE(w.engine.scenes().setActiveScene(&base));
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{
                           {"-", "Base"}, {"Base", "GameScene"}, {"GameScene", "Base"}}));
    // Null is refused and the active scene stays as it was.
    EXPECT_FALSE(w.engine.scenes().setActiveScene(nullptr));
    EXPECT_EQ(w.engine.scenes().activeScene(), &base);
}
