// The frame clock: the length of the last frame (capped), time since start, frame count.
#pragma once

#include <cstdint>

namespace eng {

class Time {
public:
    // A long stall (a debugger, a window drag) must not teleport tweens and particles.
    static constexpr double kMaxDelta = 0.1;

    float deltaTime() const { return static_cast<float>(delta_); }
    double deltaSeconds() const { return delta_; }
    double time() const { return time_; }
    std::uint64_t frameCount() const { return frame_; }

    void advance(double rawDelta) {
        delta_ = rawDelta < 0 ? 0 : (rawDelta > kMaxDelta ? kMaxDelta : rawDelta);
        time_ += delta_;
        ++frame_;
    }

private:
    double delta_ = 0;
    double time_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace eng
