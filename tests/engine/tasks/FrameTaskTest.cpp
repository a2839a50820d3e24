// Frame tasks: when second waits and end-of-frame waits resume, and when tasks end.
#include <gtest/gtest.h>

#include "../core/TestWorld.h"
#include "engine/tasks/Task.h"

using enginetest::TestWorld;
using Log = std::vector<std::string>;

namespace {

// Drives tasks through a headless world frame by frame and compares what they logged, and in which
// frame, with the expected text. addRunner puts a Runner on an object in a fresh scene and sets
// its fields; once frameNow reaches the start frame, onFrame starts the chosen task, which writes
// to the test's Log through note. Runner holds plain pointers to the log and the backend, so each
// test declares its Log before the world and lets it outlive the components.
std::uint64_t frameNow() { return eng::engine().time().frameCount(); }

// Starts one of its tasks from onFrame in a chosen frame, and logs what the task sees.
struct Runner : eng::Cloneable<Runner> {
    enum class Kind { Seconds, EndOfFrameOnce, EndOfFrameLoop, HideSelf };
    Kind kind = Kind::Seconds;
    double seconds = 0;
    std::uint64_t startFrame = 1;
    Log* log = nullptr;
    eng::HeadlessBackend* backend = nullptr;

    void onFrame() override {
        // Equality rather than "at least" starts the task once, though onFrame runs again in later
        // frames.
        if (frameNow() != startFrame) return;
        switch (kind) {
            case Kind::Seconds: startTask(waitSeconds()); break;
            case Kind::EndOfFrameOnce: startTask(endOfFrameOnce()); break;
            case Kind::EndOfFrameLoop: startTask(endOfFrameLoop()); break;
            case Kind::HideSelf: startTask(hideSelf()); break;
        }
    }
    void note(const std::string& what) { log->push_back(what + "@" + std::to_string(frameNow())); }

    eng::Task waitSeconds() {
        note("begin");
        co_await eng::WaitSeconds{seconds};
        note("resumed");
    }
    eng::Task endOfFrameOnce() {
        co_await eng::EndOfFrame{};
        // The count goes in front of the "@", so one entry such as "presented2@2" shows both the
        // presentations so far and the frame.
        note("presented" + std::to_string(backend->framesPresented()));
    }
    eng::Task endOfFrameLoop() {
        // The loop has no exit of its own, so it adds one entry a frame for as long as the task
        // lives.
        for (;;) {
            co_await eng::EndOfFrame{};
            note("eof");
        }
    }
    eng::Task hideSelf() {
        note("before");
        // Hiding the object does not cut the running body short: the code goes on to the next
        // co_await, which is where the task ends.
        gameObject().setActive(false);
        note("after-hide");
        co_await eng::WaitSeconds{0};
        // Reaching this line would add an entry and so fail the test's comparison.
        note("never");
    }
};

// Logs its onFrame, to tell when end-of-frame tasks ran relative to the frame.
struct FrameMark : eng::Cloneable<FrameMark> {
    Log* log = nullptr;
    void onFrame() override { log->push_back("frame@" + std::to_string(frameNow())); }
};

// The fields are set after addComponent, so they must be in place before the caller runs a frame:
// a task with startFrame 1 uses the log at once.
Runner& addRunner(TestWorld& w, Log& log, Runner::Kind kind, std::uint64_t startFrame, double seconds = 0) {
    eng::Scene& s = w.load("Tasks", [](eng::Scene& sc) { sc.createRoot("R"); });
    auto& r = s.findRoot("R")->addComponent<Runner>();
    r.kind = kind;
    r.startFrame = startFrame;
    r.seconds = seconds;
    r.log = &log;
    r.backend = &w.backend;
    return r;
}

}  // namespace

TEST(FrameTask, WaitSecondsResumesInTheFirstFrameThatReachesItsTimeButNeverTheSameFrame) {
    struct Case {
        double seconds;
        std::uint64_t framesLater;
    };
    // Frames of 1/60 s: 0.9 s is 54 frames; zero and one frame both wait for the next frame.
    for (Case c : {Case{0, 1}, Case{1.0 / 60.0, 1}, Case{0.02, 2}, Case{0.5, 30}, Case{0.9, 54}}) {
        Log log;
        TestWorld w;
        addRunner(w, log, Runner::Kind::Seconds, 3, c.seconds);
        // The longest case resumes in frame 57, which leaves six more frames in which a second
        // resume would show up in the log.
        w.frames(3 + 60);
        // A wait that ends between frames is rounded up: 0.02 s is 1.2 frames, so a task begun in
        // frame 3 resumes in frame 5.
        EXPECT_EQ(log, (Log{"begin@3", "resumed@" + std::to_string(3 + c.framesLater)})) << c.seconds << " s";
    }
}

TEST(FrameTask, EndOfFrameResumesAfterDrawingInTheSameFrameAndOncePerFrameInALoop) {
    {
        Log log;
        TestWorld w;
        addRunner(w, log, Runner::Kind::EndOfFrameOnce, 2);
        w.frames(4);
        // Frame 2 had been presented when the task resumed: the second presentation.
        EXPECT_EQ(log, (Log{"presented2@2"}));
    }
    {
        Log log;
        TestWorld w;
        addRunner(w, log, Runner::Kind::EndOfFrameLoop, 2);
        w.engine.scenes().find("Tasks")->findRoot("R")->addComponent<FrameMark>().log = &log;
        w.frames(4);
        EXPECT_EQ(log, (Log{"frame@1", "frame@2", "eof@2", "frame@3", "eof@3", "frame@4", "eof@4"}));
    }
}

TEST(FrameTask, TasksEndWhenTheirObjectIsHiddenOrDestroyed) {
    for (bool destroy : {false, true}) {
        Log log;
        TestWorld w;
        // 0.1 s is six frames, so the task would resume in frame 7; the object is hidden or
        // destroyed after frame 2, while it still waits.
        Runner& r = addRunner(w, log, Runner::Kind::Seconds, 1, 0.1);
        eng::GameObject& go = r.gameObject();
        w.frames(2);
        EXPECT_EQ(w.engine.tasks().count(), 1u);
        if (destroy)
            go.destroy();
        else
            go.setActive(false);
        w.frames(20);
        // Only a hidden object may be touched again; after destroy() the reference go must not be
        // used.
        if (!destroy) {
            go.setActive(true);  // showing again does not bring the task back
            w.frames(20);
        }
        EXPECT_EQ(log, (Log{"begin@1"})) << (destroy ? "destroyed" : "hidden");
        EXPECT_EQ(w.engine.tasks().count(), 0u);
    }
}

TEST(FrameTask, ATaskMayHideItsOwnObjectAndCarriesOnToItsNextWait) {
    Log log;
    TestWorld w;
    Runner& r = addRunner(w, log, Runner::Kind::HideSelf, 1);
    w.frames(5);
    EXPECT_EQ(log, (Log{"before@1", "after-hide@1"}));
    EXPECT_FALSE(r.gameObject().activeSelf());
    EXPECT_EQ(w.engine.tasks().count(), 0u);
}
