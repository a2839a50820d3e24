// The review of a finished game: each move against the coach's choice on the same board and tray.
#pragma once

#include <string>
#include <vector>

#include "game/board/PlayedMove.h"
#include "game/coach/Coach.h"

namespace tess {

class BlockShapes;

struct ReviewLine {
    enum class Verdict { Best, Good, Miss };
    int number = 0;  // from 1
    CoachSolver::Move played;
    int points = 0;  // what the move scored
    CoachSolver::Move best;  // the coach's move on the same board and tray
    Verdict verdict = Verdict::Best;
    int miss = 0;  // points by the evaluation between the coach's plan and the best plan opening with the move played
    // "best", "good" or "miss-N".
    std::string verdictWord() const;
};

struct Review {
    std::vector<ReviewLine> lines;
    int matched = 0;  // moves whose verdict is best
    // "18 of 24 moves matched the coach".
    std::string summary() const;
};

class CoachReview {
public:
    // A move that misses by less than this is good rather than a miss: a point or two of
    // evaluation is noise a player cannot see.
    static constexpr double kGoodWithin = 10.0;

    // Each move weighed by `coach` on the board and tray it was made on; `shapes` gives the
    // kinds' squares (a move whose tray it cannot read is left out).
    static Review of(const std::vector<PlayedMove>& moves, const Coach& coach, const BlockShapes& shapes);
};

}  // namespace tess
