// Counts a number from a start to an end over a fixed time, stepped by frame time.
#include "game/score/ScoreCounter.h"

namespace tess {

ScoreCounter::ScoreCounter(float start, float end_, float timeSecs)
    : interval((end_ - start) / timeSecs), end(end_), current(start) {}

int ScoreCounter::incrementCounter(float TimeINSecs) {
    current += interval * TimeINSecs;
    if (current >= end) {
        isFinished = true;
        return static_cast<int>(end);
    }
    return static_cast<int>(current);
}

int ScoreCounter::getCurrentValue() const { return static_cast<int>(current); }

}  // namespace tess
