// The coach over the live board: the controller's tiles and tray read into the solver.
#include "game/coach/Coach.h"

#include "game/blocks/BlockShapes.h"
#include "game/board/BoardRule.h"
#include "game/board/GameController.h"

namespace tess {

namespace {
std::vector<std::vector<eng::Vec2i>> shapeKinds() {
    BlockShapes shapes;
    std::vector<std::vector<eng::Vec2i>> kinds;
    // Without the file the coach still plays; it only stops weighing the room for later hands.
    if (shapes.load())
        for (const BlockShape& s : shapes.shapes()) kinds.push_back(s.squares);
    return kinds;
}
}  // namespace

Coach::Coach() : solver_(shapeKinds()) {}

Coach::Coach(const CoachWeights& weights) : solver_(shapeKinds(), weights) {}

CoachBoard Coach::boardOf(const GameController& gc) {
    const int n = gc.TotalBoardSize;
    std::vector<eng::Vec2i> filled;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (!gc.tileIsEmpty(x, y)) filled.push_back({x, y});
    return CoachBoard(BoardRule(n, filled));
}

std::vector<CoachSolver::Block> Coach::trayOf(const GameController& gc) {
    std::vector<CoachSolver::Block> tray;
    for (const auto& b : gc.trayBlocks()) {
        if (!b.clickable) continue;
        CoachSolver::Block block{b.slot, {}};
        for (auto c : b.coords) block.squares.push_back({c.x, c.y});
        tray.push_back(std::move(block));
    }
    return tray;
}

CoachSolver::Plan Coach::plan(const GameController& gc) const { return solver_.solve(boardOf(gc), trayOf(gc)); }

CoachSolver::Move Coach::hint(const GameController& gc) const { return plan(gc).first(); }

}  // namespace tess
