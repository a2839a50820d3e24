// The coach's search for one whole tray of three: an empty board, the middle of a game, and the
// empty board with the three smallest blocks (the most orders and origins there can be).
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "game/blocks/BlockShapes.h"
#include "game/board/BoardRule.h"
#include "game/coach/CoachSolver.h"

namespace tess::bench {
namespace {

// Board 0 empty, 1 the middle of a game; tray 0 kinds 1, 2, 3 (a single and two pairs),
// tray 1 kinds 22, 26, 29 (bigger blocks, as a later hand deals them).
void BM_CoachSolveTray(benchmark::State& state) {
    BenchGame g(false);
    BlockShapes shapes;
    if (!g.error().empty() || !shapes.load()) {
        state.SkipWithError(g.error().empty() ? "the shapes did not load" : g.error().c_str());
        return;
    }
    std::vector<std::vector<eng::Vec2i>> kinds;
    for (const auto& s : shapes.shapes()) kinds.push_back(s.squares);
    const CoachSolver solver(kinds);
    const BoardRule board(8, state.range(0) == 1 ? midGameTiles(8) : std::vector<eng::Vec2i>{});
    std::vector<CoachSolver::Block> tray;
    const std::vector<int> picks = state.range(1) == 0 ? std::vector<int>{1, 2, 3} : std::vector<int>{22, 26, 29};
    for (int kind : picks)
        if (const BlockShape* s = shapes.find(kind)) tray.push_back({static_cast<int>(tray.size()), s->squares});
    std::size_t moves = 0;
    for (auto _ : state) {
        CoachSolver::Plan plan = solver.solve(board, tray);
        moves += plan.moves.size();
        benchmark::DoNotOptimize(plan);
    }
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CoachSolveTray)
    ->ArgNames({"mid_game", "big_blocks"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tess::bench
