// Plays an authored animation clip on its own object and fires the clip's events.
#pragma once

#include <cstdint>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace eng {

// Events fire in the frame in which playback reaches or passes their time, once per pass of
// the clip, in time order, after that frame's keys are applied. An event at 0 fires in the
// first frame after play(), one at the clip's duration in the frame that reaches the end.
// A clip that does not loop applies its last keys, fires its end events and stops there.
class Animator : public Cloneable<Animator> {
public:
    Animator() = default;
    explicit Animator(AnimationClipPtr c) : clip(std::move(c)) {}

    AnimationClipPtr clip;
    bool playOnShow = true;
    float speed = 1.0f;  // clip seconds per second; zero or less holds the clip still

    // Restarts the clip from 0 and applies its first keys at once.
    void play();
    // Stops where it is; the object keeps the values last applied.
    void stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    // Advances playback by dt seconds of frame time (scaled by speed), as onFrame does.
    void advance(float dt);

    // Runs after the object is shown; restarts the clip when playOnShow asks for it.
    void onShow() override;
    // Runs once per frame while the object is active; must not be called by hand.
    void onFrame() override;

private:
    void apply(const AnimationClip& c, float t);
    // Fires the events of [from, to], leaving out `from` unless the pass starts there. Answers
    // false when an event restarted or stopped this animator, which ends the frame's work.
    bool fire(const AnimationClip& c, float from, float to);

    float time_ = 0;
    bool playing_ = false;
    bool passStart_ = false;     // the next span of events includes its start time
    std::uint64_t session_ = 0;  // changes on play() and stop(), so events can end the frame
};

}  // namespace eng
