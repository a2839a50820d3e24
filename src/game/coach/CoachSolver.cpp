// The coach's search over the tray, depth first, and its evaluation of the board a plan leaves.
#include "game/coach/CoachSolver.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

#include "game/board/BoardRule.h"

namespace tess {

namespace {
constexpr std::uint64_t kRow0 = 0x0101010101010101ull;
constexpr std::uint64_t kRow7 = 0x8080808080808080ull;
// No board reads all ones (a full line clears), so it marks an unused entry of the cache.
constexpr std::uint64_t kNoBoard = ~std::uint64_t{0};
constexpr std::size_t kCacheSize = std::size_t{1} << 15;

int popcount(std::uint64_t v) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    // The x86-64 baseline has no population count instruction and the library call for it
    // costs more than the whole rest of a board's evaluation; this is a dozen plain operations.
    v -= (v >> 1) & 0x5555555555555555ull;
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
#else
    return std::popcount(v);
#endif
}

// Whether some 5 x 5 square is all empty: every kind of block fits inside one, so none is shut
// out and the search need not try each kind on an open board.
bool hasOpenSquare(std::uint64_t e) {
    // Tiles with four more empty tiles above them (rows 0 to 3 only, so no run wraps into the
    // next column), then five such tiles side by side.
    std::uint64_t up = e & 0x0F0F0F0F0F0F0F0Full;
    for (int k = 1; k < 5; ++k) up &= e >> k;
    std::uint64_t square = up;
    for (int k = 1; k < 5; ++k) square &= up >> (8 * k);
    return square != 0;
}
}  // namespace

// One search: the tray's shapes on this board, the best plan so far and the moves under way.
class CoachSolver::Search {
public:
    Search(const CoachSolver& solver, const CoachBoard& board, const std::vector<Block>& tray)
        : solver_(solver), cache_(kCacheSize, {kNoBoard, 0.0}), last_(kCacheSize) {
        for (const Block& b : tray) shapes_.push_back(board.shape(b.squares));
        for (std::size_t i = 0; i < tray.size(); ++i) {
            // A block the same as an earlier one is tried only after it: either order leaves
            // the same board, and the earlier slot is the one the plan names.
            twin_.push_back(-1);
            for (std::size_t j = 0; j < i && twin_[i] < 0; ++j)
                if (tray[j].squares == tray[i].squares) twin_[i] = static_cast<int>(j);
        }
        rooms_ = solver.roomsOn(board);
        tray_ = &tray;
        int squares = 0;
        for (const Block& b : tray) squares += static_cast<int>(b.squares.size());
        orderFree_ = !board.canClearWith(squares);
        playable_ = board.playable();
    }

    // The best of what is left from `board` with the blocks of `used` placed already: its
    // worth (the points and lines still to earn and the board they leave) and its moves,
    // last first.
    struct Rest {
        double value = 0;
        int points = 0;
        std::vector<Move> moves;
    };
    Rest run(const CoachBoard& board, unsigned used) {
        if (orderFree_) {
            // Never empty: the plan that places a block wherever one still fits is complete.
            std::optional<Rest> rest = inOrder(board.filled(), 0, used);
            return rest ? std::move(*rest) : Rest{end(board, used), 0, {}};
        }
        const bool lastBlock = popcount(used) + 1 == static_cast<int>(shapes_.size());
        if (lastBlock) return lastMove(board, used);
        Rest best;
        bool moved = false;
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            if (!playable(i, used)) continue;
            std::uint64_t origins = board.fits(shapes_[i]);
            while (origins) {
                const int o = std::countr_zero(origins);
                origins &= origins - 1;
                CoachBoard next = board;
                const CoachBoard::Result r = next.place(shapes_[i], o);
                Rest rest = run(next, used | 1u << i);
                const double value = rest.value + gain(r);
                if (!moved || value > best.value) {
                    rest.moves.push_back({(*tray_)[i].slot, o / 8, o % 8});
                    best = {value, rest.points + r.points, std::move(rest.moves)};
                }
                moved = true;
            }
        }
        return moved ? best : Rest{end(board, used), 0, {}};
    }

    // Nothing can clear before the whole tray is down: every order of the same placements leaves
    // the same board and scores the same, so the blocks are taken in slot order alone (from block
    // `i` on), each placed at every origin or left out. A block left out must find no room on the
    // board the others leave, or some order would have placed it; such a plan is none. Ties fall
    // as in the search over every order: the lower slot first, then the lower origin.
    std::optional<Rest> inOrder(std::uint64_t filled, std::size_t i, unsigned used) {
        while (i < shapes_.size() && (used >> i & 1u)) ++i;
        const std::uint64_t empty = playable_ & ~filled;
        if (i == shapes_.size()) {
            for (std::size_t j = 0; j < shapes_.size(); ++j)
                if (!(used >> j & 1u) && CoachBoard::fitsIn(empty, shapes_[j])) return std::nullopt;
            return Rest{end(filled, used), 0, {}};
        }
        const CoachBoard::Shape& shape = shapes_[i];
        const double gained = solver_.weights_.points * shape.count();
        if (i + 1 == shapes_.size()) return lastInOrder(filled, i, used, gained);
        std::optional<Rest> best;
        for (std::uint64_t origins = CoachBoard::fitsIn(empty, shape); origins; origins &= origins - 1) {
            const int o = std::countr_zero(origins);
            std::optional<Rest> rest = inOrder(filled | shape.at(o), i + 1, used | 1u << i);
            if (!rest) continue;
            const double value = rest->value + gained;
            if (!best || value > best->value) {
                rest->moves.push_back({(*tray_)[i].slot, o / 8, o % 8});
                best = Rest{value, rest->points + shape.count(), std::move(rest->moves)};
            }
        }
        std::optional<Rest> left = inOrder(filled, i + 1, used);
        if (left && (!best || left->value > best->value)) best = std::move(left);
        return best;
    }

    // The last block in slot order, where the search spends its time: each origin's board is
    // only weighed, and the moves are made for the best of them alone.
    std::optional<Rest> lastInOrder(std::uint64_t filled, std::size_t i, unsigned used, double gained) {
        const CoachBoard::Shape& shape = shapes_[i];
        const unsigned leftOut = ~used & ((1u << i) - 1);
        // A block left out earlier must find no room on the board the plan leaves.
        auto complete = [&](std::uint64_t board) {
            const std::uint64_t empty = playable_ & ~board;
            for (std::size_t j = 0; j < i; ++j)
                if ((leftOut >> j & 1u) && CoachBoard::fitsIn(empty, shapes_[j])) return false;
            return true;
        };
        const std::uint64_t origins = CoachBoard::fitsIn(playable_ & ~filled, shape);
        int bestOrigin = -1;
        double best = 0;
        for (std::uint64_t left = origins; left; left &= left - 1) {
            const int o = std::countr_zero(left);
            const std::uint64_t board = filled | shape.at(o);
            if (leftOut && !complete(board)) continue;
            const double value = gained + end(board, used | 1u << i);
            if (bestOrigin < 0 || value > best) {
                best = value;
                bestOrigin = o;
            }
        }
        if (bestOrigin >= 0) return Rest{best, shape.count(), {{(*tray_)[i].slot, bestOrigin / 8, bestOrigin % 8}}};
        // Left out: only where it has no room, and then the others must have none either.
        if (origins || (leftOut && !complete(filled))) return std::nullopt;
        return Rest{end(filled, used), 0, {}};
    }

    // The one block left, remembered by board: the orders that lead to the same board before
    // it (every order of blocks that clear nothing) search it once.
    Rest lastMove(const CoachBoard& board, unsigned used) {
        const std::uint64_t key = board.filled() ^ (std::uint64_t{used} * 0xD6E8FEB86659FD93ull);
        auto& memo = last_[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 49) % kCacheSize];
        if (memo.board != board.filled() || memo.used != used) {
            memo = {board.filled(), used, end(board, used), 0, {}};
            std::size_t i = 0;
            while (used >> i & 1u) ++i;
            std::uint64_t origins = board.fits(shapes_[i]);
            bool moved = false;
            while (origins) {
                const int o = std::countr_zero(origins);
                origins &= origins - 1;
                CoachBoard next = board;
                const CoachBoard::Result r = next.place(shapes_[i], o);
                const double value = gain(r) + end(next, used | 1u << i);
                if (!moved || value > memo.value) memo = {board.filled(), used, value, r.points, {(*tray_)[i].slot, o / 8, o % 8}};
                moved = true;
            }
        }
        Rest rest{memo.value, memo.points, {}};
        if (memo.move.valid()) rest.moves.push_back(memo.move);
        return rest;
    }

    bool playable(std::size_t i, unsigned used) const {
        return !(used >> i & 1u) && (twin_[i] < 0 || (used >> twin_[i] & 1u));
    }
    double gain(const CoachBoard::Result& r) const {
        return solver_.weights_.points * r.points + solver_.weights_.line * r.lines;
    }
    // Where a plan ends: the blocks it could not place and the board it leaves.
    double end(const CoachBoard& board, unsigned used) { return end(board.filled(), used); }
    double end(std::uint64_t filled, unsigned used) {
        const int stranded = static_cast<int>(shapes_.size()) - popcount(used);
        return evaluate(filled) - solver_.weights_.stranded * stranded;
    }

    // The board's worth, from the cache when an earlier order left the same board.
    double evaluate(std::uint64_t filled) {
        const std::uint64_t empty = playable_ & ~filled;
        // An open board shuts out no kind: its worth costs less to work out than to look up.
        if (hasOpenSquare(empty)) return solver_.evaluateTiles(filled, empty, {});
        auto& slot = cache_[static_cast<std::size_t>((filled * 0x9E3779B97F4A7C15ull) >> 49) % kCacheSize];
        if (slot.first != filled) slot = {filled, solver_.evaluateTiles(filled, empty, rooms_)};
        return slot.second;
    }

    // The best plan from `board`, after the moves already made in `done` (their points and
    // lines in `points` and `lines`).
    Plan plan(const CoachBoard& board, unsigned used, std::vector<Move> done = {}, const CoachBoard::Result& first = {}) {
        if (shapes_.empty()) return {};
        Rest rest = run(board, used);
        Plan p;
        p.moves = std::move(done);
        p.moves.insert(p.moves.end(), rest.moves.rbegin(), rest.moves.rend());
        p.points = first.points + rest.points;
        p.value = gain(first) + rest.value;
        return p;
    }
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
    std::vector<Room> rooms_;
    bool orderFree_ = false;
    std::uint64_t playable_ = 0;
    struct Last {
        std::uint64_t board = kNoBoard;
        unsigned used = 0;
        double value = 0;
        int points = 0;
        Move move;
    };
    std::vector<std::pair<std::uint64_t, double>> cache_;
    std::vector<Last> last_;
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
    return s.plan(board, 0);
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
    return s.plan(next, used, {first}, r);
}

double CoachSolver::evaluate(const CoachBoard& board) const {
    return evaluateWith(board, roomsOn(board));
}

std::vector<CoachSolver::Room> CoachSolver::roomsOn(const CoachBoard& board) const {
    std::vector<Room> rooms;
    std::vector<std::pair<int, int>> sizes;
    for (const auto& k : kinds_) {
        if (k.empty()) continue;
        int minX = k[0].x, maxX = minX, minY = k[0].y, maxY = minY;
        for (auto q : k) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        const std::pair<int, int> size{maxX - minX + 1, maxY - minY + 1};
        auto at = std::find(sizes.begin(), sizes.end(), size);
        if (at == sizes.end()) {
            std::vector<eng::Vec2i> box;
            for (int x = 0; x < size.first; ++x)
                for (int y = 0; y < size.second; ++y) box.push_back({minX + x, maxY - y});
            sizes.push_back(size);
            rooms.push_back({board.shape(box), {}});
            at = sizes.end() - 1;
        }
        rooms[static_cast<std::size_t>(at - sizes.begin())].kinds.push_back(board.shape(k));
    }
    return rooms;
}

double CoachSolver::evaluateTiles(std::uint64_t filled, std::uint64_t e, const std::vector<Room>& rooms) const {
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
    // Each pair of empty neighbours is one tile's up and the other's down (or left and right).
    const int edges = 4 * popcount(e) - 2 * popcount(up) - 2 * popcount(left);
    int shut = 0;
    if (!rooms.empty() && !hasOpenSquare(e))
        for (const Room& room : rooms)
            if (!CoachBoard::fitsIn(e, room.box))
                for (const auto& k : room.kinds)
                    if (!CoachBoard::fitsIn(e, k)) ++shut;
    const CoachWeights& w = weights_;
    return -(w.filled * popcount(filled) + w.hole * holes + w.nook * nooks + w.edge * edges +
             w.kindShut * shut);
}

}  // namespace tess
