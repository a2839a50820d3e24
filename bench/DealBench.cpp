// Dealing a hand and the fit test: through the live board controller as the game deals, through
// the plain dealer over the same tables and shapes, and the fit test on boards of N = 8, 12, 16.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchGame.h"
#include "engine/Engine.h"
#include "game/blocks/BlockShapes.h"
#include "game/blocks/FitGrid.h"
#include "game/blocks/HandDealer.h"
#include "game/blocks/JsonProbs.h"

namespace tess::bench {
namespace {

// The score the deals are drawn for: past the first band of the tables.
constexpr int kScore = 600;

// Board 0: empty (the hand by widths); 1: the middle of a game (the hand steered at its gaps).
void fillBoard(BenchGame& g, int board) {
    if (board == 0) return;
    for (auto t : midGameTiles(g.board().TotalBoardSize)) g.fill(t.x, t.y);
}

// The deal of the game screen: the hand with its gap analysis, then the fit test that marks
// which tray blocks can be played. The tray itself is left as it was dealt.
void BM_DealThroughController(benchmark::State& state) {
    BenchGame g(false);
    if (!g.toGameScreen()) {
        state.SkipWithError(g.error().c_str());
        return;
    }
    fillBoard(g, static_cast<int>(state.range(0)));
    GameController& gc = g.board();
    std::size_t cards = 0;
    for (auto _ : state) {
        std::vector<int> hand = gc.checkBlocks(kScore);
        bool fits = gc.checkIfBlocksFit();
        cards += hand.size();
        benchmark::DoNotOptimize(fits);
    }
    state.counters["hand"] = benchmark::Counter(static_cast<double>(cards), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DealThroughController)
    ->ArgName("mid_game")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The tables and the shapes file without the pool: what the plain dealer needs.
class TableSource : public DealerSource {
public:
    TableSource(JsonProbs& probs, const BlockShapes& shapes, int score) : probs_(probs), score_(score) {
        for (const auto& s : shapes.shapes()) {
            BlockCoords c;
            for (auto q : s.squares) c.push_back({q.x, q.y, 0});
            coords_.push_back(std::move(c));
        }
    }
    std::vector<int> candidateList() override { return probs_.getAllPosibleRandomBlocksForScore(score_); }
    int blockNumber() override { return probs_.getBlockNumber(score_); }
    std::pair<int, int> blockVector(int kind) override { return probs_.getBlockVector(kind); }
    std::optional<BlockCoords> blockShape(int kind) override {
        if (kind < 1 || static_cast<std::size_t>(kind) > coords_.size()) return std::nullopt;
        return coords_[static_cast<std::size_t>(kind - 1)];
    }

private:
    JsonProbs& probs_;
    int score_;
    std::vector<BlockCoords> coords_;
};

// The same deal on the plain functions: the hand (gap analysis included) and the fit test of
// the hand dealt.
void BM_DealPlain(benchmark::State& state) {
    BenchGame g(false);
    JsonProbs probs;
    BlockShapes shapes;
    if (!g.error().empty() || !probs.readTables() || !shapes.load()) {
        state.SkipWithError(g.error().empty() ? "tables or shapes did not load" : g.error().c_str());
        return;
    }
    TableSource source(probs, shapes, kScore);
    FitGrid grid(8);
    if (state.range(0) == 1)
        for (auto t : midGameTiles(8)) grid.at(t.x, t.y).IsEmpty = false;
    eng::Random& random = g.app().engine().random();
    for (auto _ : state) {
        std::vector<int> hand = HandDealer::checkBlocks(grid, source, random, 0.5f);
        std::vector<BlockCoords> tray;
        for (int kind : hand)
            if (auto c = source.blockShape(kind); c && tray.size() < 3) tray.push_back(std::move(*c));
        FitGrid::FitResult fit = grid.checkIfBlocksFit(tray);
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_DealPlain)
    ->ArgName("mid_game")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The fit test at its worst: three 3 x 3 squares on an N x N board where every other tile of
// every third row and column is taken, so that no 3 x 3 square fits anywhere. The joint test
// tries every start and fails, then each block alone scans the whole board: the full
// N^2 starts x N^2 positions.
std::vector<BlockCoords> threeSquares() {
    BlockCoords square;
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 3; ++dy) square.push_back({dx, -dy, 0});
    return {square, square, square};
}

FitGrid noRoomForSquares(int n) {
    FitGrid grid(n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if ((x % 3 == 1 && y % 2 == 0) || (y % 3 == 1 && x % 2 == 0)) grid.at(x, y).IsEmpty = false;
    return grid;
}

void BM_FitTestNoFit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FitGrid grid = noRoomForSquares(n);
    const std::vector<BlockCoords> tray = threeSquares();
    FitGrid::FitResult check = grid.checkIfBlocksFit(tray);
    if (check.allFit || check.single.size() != 3 || check.single[0]) {
        state.SkipWithError("the board leaves room for a square");
        return;
    }
    for (auto _ : state) {
        FitGrid::FitResult fit = grid.checkIfBlocksFit(tray);
        benchmark::DoNotOptimize(fit);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_FitTestNoFit)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity([](benchmark::IterationCount n) { return std::pow(static_cast<double>(n), 4); });

// The everyday case: a hand that fits on the middle-of-the-game board, scaled up to N.
void BM_FitTestMidGame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FitGrid grid(n);
    for (auto t : midGameTiles(n)) grid.at(t.x, t.y).IsEmpty = false;
    const std::vector<BlockCoords> tray = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                                           {{0, 0, 0}, {0, -1, 0}, {1, -1, 0}},
                                           {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {1, -1, 0}}};
    for (auto _ : state) {
        FitGrid::FitResult fit = grid.checkIfBlocksFit(tray);
        benchmark::DoNotOptimize(fit);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_FitTestMidGame)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity([](benchmark::IterationCount n) { return std::pow(static_cast<double>(n), 4); });

}  // namespace
}  // namespace tess::bench
