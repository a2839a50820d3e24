// Vertical sync is judged against the display's refresh, whatever the frames cost.
#include <gtest/gtest.h>

#include "backends/sdl/VsyncJudge.h"

namespace {

// Feeds `frames` presents with the given gaps (cycled) and answers how many were taken before
// the judge gave up on vertical sync (frames when it never did).
int presentsUntilGivenUp(eng::VsyncJudge& judge, std::initializer_list<double> gaps, int frames = 600) {
    double t = 100;
    for (int i = 0; i < frames; ++i) {
        t += *(gaps.begin() + i % static_cast<int>(gaps.size()));
        if (!judge.presented(t)) return i + 1;
    }
    return frames;
}

TEST(VsyncJudge, PresentsFasterThanTheRefreshMeanNothingWaits) {
    struct Case {
        const char* what;
        int refreshHz, capFps;
        std::initializer_list<double> gaps;
        bool holds;
    };
    const Case cases[] = {
        // At 10 ms a present, far from the half refresh the old rule looked for.
        {"10 ms presents at 60 Hz", 60, 60, {0.010}, false},
        {"2 ms presents at 60 Hz", 60, 60, {0.002}, false},
        {"presents on every refresh", 60, 60, {1.0 / 60}, true},
        {"a late frame and a quick one, as a busy refresh gives", 60, 60, {0.0204, 0.0129}, true},
        {"every other refresh missed", 60, 60, {2.0 / 60}, true},
        {"a 120 Hz display", 120, 60, {1.0 / 120}, true},
        {"a virtual display that gives no rate: the frame cap's", 0, 60, {0.010}, false},
        {"no rate and no cap: 60 a second", 0, 0, {1.0 / 60}, true},
    };
    for (const Case& c : cases) {
        eng::VsyncJudge judge(c.refreshHz, c.capFps);
        int taken = presentsUntilGivenUp(judge, c.gaps);
        EXPECT_EQ(judge.holds(), c.holds) << c.what;
        // Given up within two runs of presents, a second or so at the most.
        if (!c.holds) {
            EXPECT_LE(taken, 2 * eng::VsyncJudge::kRun + 1) << c.what;
        }
    }
    EXPECT_DOUBLE_EQ(eng::VsyncJudge(0, 30).period(), 1.0 / 30);
}

TEST(VsyncJudge, JudgesOnceAWholeRunIsTimed) {
    // The window holds presents to the frame cap on top of vertical sync only once judged:
    // the presents before that show whether anything waits at all.
    eng::VsyncJudge judge(0, 60);
    double t = 100;
    for (int i = 0; i < eng::VsyncJudge::kRun; ++i) judge.presented(t += 1.0 / 60);
    EXPECT_FALSE(judge.judged()) << "a run not yet whole";
    judge.presented(t += 1.0 / 60);
    EXPECT_TRUE(judge.judged());
    EXPECT_TRUE(judge.holds());
    judge.interrupted();
    EXPECT_TRUE(judge.judged()) << "a frame left as it was does not undo the judgement";
}

}  // namespace
