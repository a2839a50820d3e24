// The frame schedule's two rules.
#include "backends/sdl/FrameSchedule.h"

#include <algorithm>

namespace eng {

FrameSchedule::Clock::time_point FrameSchedule::due(Clock::time_point lastShown, Clock::time_point now,
                                                     Clock::duration frame) {
    return std::min(lastShown + frame, now + frame);
}

FrameSchedule::Clock::time_point FrameSchedule::shown(Clock::time_point due, Clock::time_point now,
                                                       Clock::duration frame) {
    return now < due + frame ? due : now;
}

}  // namespace eng
