// The coach over the live board: the solver's plan for the board and tray the player sees.
#pragma once

#include "game/coach/CoachSolver.h"

namespace tess {

class GameController;

// Reads the board controller's tiles and playable tray blocks into the solver. The kinds a
// later hand may bring are the block shapes file's, read once.
class Coach {
public:
    Coach();
    explicit Coach(const CoachWeights& weights);

    const CoachSolver& solver() const { return solver_; }
    CoachSolver& solver() { return solver_; }

    // The coach's next move on the live board, or no move (slot -1) while nothing in the tray
    // can be played. The hint, the coach's level of the built-in player and the review all
    // read this one answer.
    CoachSolver::Move hint(const GameController& gc) const;
    CoachSolver::Plan plan(const GameController& gc) const;

    // The board and the playable tray blocks as the solver takes them.
    static CoachBoard boardOf(const GameController& gc);
    static std::vector<CoachSolver::Block> trayOf(const GameController& gc);

private:
    CoachSolver solver_;
};

}  // namespace tess
