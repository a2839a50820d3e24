// When the window's next frame is due: a plain computation over the times of the frames, so
// that any clock (a test's included) can drive it.
#pragma once

#include <chrono>

namespace eng {

class FrameSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // A frame after the last one shown, but never more than a frame from now: a clock that went
    // back (the steady clock must not, yet some do across a suspend or a move of the virtual
    // machine) would otherwise put the next frame as far ahead as it went back.
    static Clock::time_point due(Clock::time_point lastShown, Clock::time_point now, Clock::duration frame);
    // The time the frame after one shown at `now` is counted from: its due time, on schedule,
    // or `now` when the frame ran more than a frame late (a missed schedule is not caught up).
    static Clock::time_point shown(Clock::time_point due, Clock::time_point now, Clock::duration frame);
};

}  // namespace eng
