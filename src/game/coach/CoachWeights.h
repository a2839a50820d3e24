// The coach's evaluation weights, all in one place: what a board left behind is worth, in points.
#pragma once

namespace tess {

// A board after a tray's moves is judged as the points the moves earned plus these terms. The
// defaults were found by self-play over seeded games (tools/coach/tune_coach); a term is in
// points, so that "a miss of N points" in the review reads in the game's own currency.
struct CoachWeights {
    double points = 1.0;       // each point the moves score
    double line = 6.0;         // each line cleared, on top of its points: an emptier board lasts
    double filled = 0.6;       // each filled tile left
    double hole = 6.0;         // each empty tile with no empty neighbour (only a 1 x 1 fills it)
    double nook = 1.6;         // each empty tile with one empty neighbour
    double edge = 0.5;         // each side between an empty and a filled (or off-board) tile
    double kindShut = 3.0;     // each kind of block that fits nowhere on the board left
    double stranded = 120.0;   // each tray block the plan cannot place: the game ends on it

    // The names, in the order the tuning tool lists and reads them.
    static constexpr const char* kNames[] = {"points", "line", "filled", "hole", "nook", "edge", "kindShut", "stranded"};
    static constexpr int kCount = 8;
    double& at(int i) { return this->*kMembers[i]; }
    double at(int i) const { return this->*kMembers[i]; }

private:
    static constexpr double CoachWeights::* kMembers[] = {&CoachWeights::points, &CoachWeights::line,
                                                          &CoachWeights::filled, &CoachWeights::hole,
                                                          &CoachWeights::nook,   &CoachWeights::edge,
                                                          &CoachWeights::kindShut, &CoachWeights::stranded};
};

}  // namespace tess
