// The window's frame schedule, driven by a clock of the test's own: on time, late, and with a
// clock that went back or jumped ahead.
#include <gtest/gtest.h>

#include <chrono>

#include "backends/sdl/FrameSchedule.h"

namespace {

using Clock = eng::FrameSchedule::Clock;
using std::chrono::duration_cast;
using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr auto kFrame = duration_cast<Clock::duration>(microseconds(16667));

TEST(FrameSchedule, TheNextFrameIsAFrameAfterTheLastAndNeverMoreThanAFrameFromNow) {
    const Clock::time_point shown = Clock::time_point{} + hours(1000);
    struct Case {
        const char* what;
        Clock::duration since;  // from the last frame shown to now
        Clock::duration wait;   // from now to the next frame
    };
    const Case cases[] = {
        {"just shown", Clock::duration::zero(), kFrame},
        {"half a frame in", kFrame / 2, kFrame - kFrame / 2},
        {"late", kFrame * 3, -kFrame * 2},
        {"the clock went back 12.7 days", -duration_cast<Clock::duration>(hours(305)), kFrame},
        {"the clock went back a frame", -kFrame, kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Clock::time_point now = shown + c.since;
        EXPECT_EQ(eng::FrameSchedule::due(shown, now, kFrame) - now, c.wait);
    }
}

TEST(FrameSchedule, AFrameThatRanLateStartsTheScheduleAgainFromNow) {
    const Clock::time_point due = Clock::time_point{} + hours(1000);
    EXPECT_EQ(eng::FrameSchedule::shown(due, due + milliseconds(3), kFrame), due) << "a little late: on schedule";
    EXPECT_EQ(eng::FrameSchedule::shown(due, due + kFrame * 2, kFrame), due + kFrame * 2);
    // After a clock that jumped ahead, the frames are counted from its new time.
    EXPECT_EQ(eng::FrameSchedule::shown(due, due + hours(300), kFrame), due + hours(300));
}

}  // namespace
