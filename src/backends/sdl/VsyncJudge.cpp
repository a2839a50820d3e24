// Judging vertical sync by the pace of presents over a run of frames.
#include "backends/sdl/VsyncJudge.h"

namespace eng {

VsyncJudge::VsyncJudge(int refreshHz, int capFps)
    : period_(1.0 / (refreshHz > 0 ? refreshHz
                     : capFps > 0  ? capFps
                                   : 60)),
      refreshKnown_(refreshHz > 0) {}

bool VsyncJudge::presented(double when) {
    if (!holds_) return false;
    if (count_ == 0) {
        first_ = when;
        count_ = 1;
        return true;
    }
    if (++count_ <= kRun) return true;
    // kRun intervals since the first of the run: waiting presents need at least kRun periods,
    // less a little for the display's own jitter.
    if (when - first_ < kRun * period_ * 0.9) holds_ = false;
    judged_ = true;
    first_ = when;
    count_ = 1;
    return holds_;
}

}  // namespace eng
