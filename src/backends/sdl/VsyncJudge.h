// Whether presenting really waits for the display's refresh, judged from when presents return.
#pragma once

namespace eng {

class VsyncJudge {
public:
    // refreshHz: the display's refresh rate, 0 when the display does not say (a virtual
    // display); then the frame cap's rate stands in, and 60 when there is no cap either.
    VsyncJudge(int refreshHz, int capFps);

    // The time between two refreshes, in seconds.
    double period() const { return period_; }
    // Whether the display gave its rate (else the period is the frame cap's).
    bool refreshKnown() const { return refreshKnown_; }
    // Called with the time of each present that drew a frame (seconds, any origin). Answers
    // false once presents come faster than the display refreshes: a present that waits for
    // the refresh cannot return more often than that, however the frames' lengths vary.
    bool presented(double when);
    // A frame that was not drawn breaks the run of presents being measured.
    void interrupted() { count_ = 0; }
    bool holds() const { return holds_; }
    // Whether a whole run of presents has been timed (an interruption does not undo it).
    bool judged() const { return judged_; }

    // Presents measured together; a run this long that came faster than 90 % of the
    // refresh rate's pace means nothing waits.
    static constexpr int kRun = 30;

private:
    double period_;
    bool refreshKnown_;
    double first_ = 0;
    int count_ = 0;
    bool holds_ = true;
    bool judged_ = false;
};

}  // namespace eng
