// The coach's search over the tray, depth first, and its evaluation of the board a plan leaves.
#include "game/coach/CoachSolver.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "game/board/BoardRule.h"

namespace tess {

namespace {
constexpr std::uint64_t kRow0 = 0x0101010101010101ull;
constexpr std::uint64_t kRow7 = 0x8080808080808080ull;
// No board reads all ones (a full line clears), so it marks an unused entry of the cache.
constexpr std::uint64_t kNoBoard = ~std::uint64_t{0};
constexpr std::size_t kCacheSize = std::size_t{1} << 15;

int popcount(std::uint64_t v) { return std::popcount(v); }
}  // namespace

// One search: the tray's shapes on this board, the best plan so far and the moves under way.
class CoachSolver::Search {
public:
    Search(const CoachSolver& solver, const CoachBoard& board, const std::vector<Block>& tray)
        : solver_(solver), cache_(kCacheSize, {kNoBoard, 0.0}) {
        for (const Block& b : tray) shapes_.push_back(board.shape(b.squares));
        for (std::size_t i = 0; i < tray.size(); ++i) {
            // A block the same as an earlier one is tried only after it: either order leaves
            // the same board, and the earlier slot is the one the plan names.
            twin_.push_back(-1);
            for (std::size_t j = 0; j < i && twin_[i] < 0; ++j)
                if (tray[j].squares == tray[i].squares) twin_[i] = static_cast<int>(j);
        }
        for (const auto& k : solver.kinds_) kinds_.push_back(board.shape(k));
        tray_ = &tray;
    }

    // From `board` with the blocks of `used` placed already, `points` and `lines` earned.
    void run(const CoachBoard& board, unsigned used, int points, int lines) {
        bool moved = false;
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            if (used >> i & 1u) continue;
            if (twin_[i] >= 0 && !(used >> twin_[i] & 1u)) continue;
            std::uint64_t origins = board.fits(shapes_[i]);
            while (origins) {
                const int o = std::countr_zero(origins);
                origins &= origins - 1;
                moved = true;
                CoachBoard next = board;
                const CoachBoard::Result r = next.place(shapes_[i], o);
                moves_.push_back({(*tray_)[i].slot, o / 8, o % 8});
                run(next, used | 1u << i, points + r.points, lines + r.lines);
                moves_.pop_back();
            }
        }
        if (!moved) leaf(board, used, points, lines);
    }

    void leaf(const CoachBoard& board, unsigned used, int points, int lines) {
        const CoachWeights& w = solver_.weights_;
        const int stranded = static_cast<int>(shapes_.size()) - popcount(used);
        const double value = w.points * points + w.line * lines - w.stranded * stranded + evaluate(board);
        if (!found_ || value > best_.value) {
            found_ = true;
            best_.moves = moves_;
            best_.points = points;
            best_.value = value;
        }
    }

    // The board's worth, from the cache when an earlier order left the same board.
    double evaluate(const CoachBoard& board) {
        auto& slot = cache_[static_cast<std::size_t>((board.filled() * 0x9E3779B97F4A7C15ull) >> 49) % kCacheSize];
        if (slot.first != board.filled()) slot = {board.filled(), solver_.evaluateWith(board, kinds_)};
        return slot.second;
    }

    Plan result() const { return best_; }
    std::vector<Move>& moves() { return moves_; }
    const CoachBoard::Shape* shapeOf(int slot, unsigned& bitOut) const {
        for (std::size_t i = 0; i < shapes_.size(); ++i)
            if ((*tray_)[i].slot == slot) {
                bitOut = 1u << i;
                return &shapes_[i];
            }
        return nullptr;
    }

private:
    const CoachSolver& solver_;
    const std::vector<Block>* tray_ = nullptr;
    std::vector<CoachBoard::Shape> shapes_;
    std::vector<int> twin_;
    std::vector<CoachBoard::Shape> kinds_;
    std::vector<std::pair<std::uint64_t, double>> cache_;
    std::vector<Move> moves_;
    Plan best_;
    bool found_ = false;
};

CoachSolver::CoachSolver(std::vector<std::vector<eng::Vec2i>> kinds, CoachWeights weights)
    : weights_(weights) {
    // Kinds that are the same shape are one room to keep.
    for (auto& k : kinds)
        if (std::find(kinds_.begin(), kinds_.end(), k) == kinds_.end()) kinds_.push_back(std::move(k));
}

CoachSolver::Plan CoachSolver::solve(const BoardRule& board, const std::vector<Block>& tray) const {
    return solve(CoachBoard(board), tray);
}

CoachSolver::Plan CoachSolver::solveFrom(const BoardRule& board, const std::vector<Block>& tray, Move first) const {
    return solveFrom(CoachBoard(board), tray, first);
}

CoachSolver::Plan CoachSolver::solve(const CoachBoard& board, const std::vector<Block>& tray) const {
    if (tray.size() > 8) return {};
    Search s(*this, board, tray);
    s.run(board, 0, 0, 0);
    return s.result();
}

CoachSolver::Plan CoachSolver::solveFrom(const CoachBoard& board, const std::vector<Block>& tray, Move first) const {
    Plan none;
    none.value = -std::numeric_limits<double>::infinity();
    if (tray.size() > 8) return none;
    Search s(*this, board, tray);
    unsigned used = 0;
    const CoachBoard::Shape* shape = s.shapeOf(first.slot, used);
    if (!shape || first.x < 0 || first.y < 0 || first.x >= board.size() || first.y >= board.size()) return none;
    const int origin = CoachBoard::bit(first.x, first.y);
    if (!(board.fits(*shape) >> origin & 1u)) return none;
    CoachBoard next = board;
    const CoachBoard::Result r = next.place(*shape, origin);
    s.moves().push_back(first);
    s.run(next, used, r.points, r.lines);
    return s.result();
}

double CoachSolver::evaluate(const CoachBoard& board) const {
    std::vector<CoachBoard::Shape> kinds;
    for (const auto& k : kinds_) kinds.push_back(board.shape(k));
    return evaluateWith(board, kinds);
}

double CoachSolver::evaluateWith(const CoachBoard& board, const std::vector<CoachBoard::Shape>& kinds) const {
    const std::uint64_t e = board.empty();
    // Each empty tile's empty neighbours, one mask per side (off the board reads filled).
    const std::uint64_t up = (e >> 1) & ~kRow7 & e;
    const std::uint64_t down = (e << 1) & ~kRow0 & e;
    const std::uint64_t right = (e >> 8) & e;
    const std::uint64_t left = (e << 8) & e;
    const std::uint64_t any = up | down | left | right;
    const std::uint64_t odd = up ^ down ^ left ^ right;
    const std::uint64_t two = (up & down) | (up & left) | (up & right) | (down & left) | (down & right) | (left & right);
    const int holes = popcount(e & ~any);
    const int nooks = popcount(odd & ~two);
    const int edges = 4 * popcount(e) - popcount(up) - popcount(down) - popcount(left) - popcount(right);
    int shut = 0;
    for (const auto& k : kinds)
        if (!board.fits(k)) ++shut;
    const CoachWeights& w = weights_;
    return -(w.filled * popcount(board.filled()) + w.hole * holes + w.nook * nooks + w.edge * edges +
             w.kindShut * shut);
}

}  // namespace tess
