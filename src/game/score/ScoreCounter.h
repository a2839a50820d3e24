// Counts a number from a start to an end over a fixed time, stepped by frame time.
#pragma once

namespace tess {

struct ScoreCounter {
    float interval = 0;  // points per second
    float end = 0;
    float current = 0;
    bool isFinished = false;

    ScoreCounter(float start, float end, float timeSecs);
    // Advances by `TimeINSecs`; answers `end` once reached (and stays finished), else `current`,
    // truncated towards zero. `current` itself is not clamped.
    int incrementCounter(float TimeINSecs);
    int getCurrentValue() const;
};

}  // namespace tess
