// Smoke test: a scene loads on the headless backend, its components live, a task waits.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/tasks/Task.h"

namespace {
// Loads a two-object scene on the headless backend and reads the order of the component calls from
// one shared log. Each Recorder writes its object's name with the call, and its start also
// launches a task that writes once more after a wait. The log pointer has to be set while the
// scene is being built, since the callbacks use it unchecked.
struct Recorder : eng::Cloneable<Recorder> {
    std::vector<std::string>* log = nullptr;
    void onCreate() override { log->push_back(gameObject().name() + ":create"); }
    void onShow() override { log->push_back(gameObject().name() + ":show"); }
    void onStart() override {
        log->push_back(gameObject().name() + ":start");
        startTask(run());
    }
    eng::Task run() {
        co_await eng::WaitSeconds{0.05};
        log->push_back(gameObject().name() + ":waited@" + std::to_string(eng::engine().time().frameCount()));
    }
};
}  // namespace

TEST(EngineSmoke, LoadsAndRuns) {
    eng::HeadlessBackend backend;
    eng::Engine engine(backend);
    std::vector<std::string> log;
    engine.scenes().registerBuilder("Scenes/A", [&](eng::Scene& s) {
        auto& root = s.createRoot("root");
        root.addComponent<Recorder>().log = &log;
        root.addChild("child").addComponent<Recorder>().log = &log;
    });
    auto op = engine.scenes().loadAdditive("Scenes/A");
    EXPECT_FALSE(op->isDone);
    engine.run(2);
    EXPECT_TRUE(op->isDone);
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[0], "root:create");
    // The first six entries are create and show for root, the same for child, and only then the
    // two starts.
    EXPECT_EQ(log[3], "child:show");
    EXPECT_EQ(log[4], "root:start");
    engine.run(5);
    EXPECT_EQ(log.back(), "child:waited@4");  // loaded in frame 1, three frames of 1/60 s
    EXPECT_EQ(backend.framesPresented(), 7u);
}

TEST(EngineSmoke, AskingForTheEngineWhenThereIsNoneSaysSo) {
    // Holds only if no earlier test has left an engine alive.
    EXPECT_FALSE(eng::Engine::exists());
    try {
        eng::engine();
        ADD_FAILURE() << "no failure";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("there is no engine"), std::string::npos) << e.what();
    }
}
