// The coach's bit board: fit masks by shifting the empty tiles, clears by line masks.
#include "game/coach/CoachBoard.h"

#include <algorithm>
#include <bit>

#include "game/board/BoardRule.h"

namespace tess {

namespace {
std::uint64_t tileBit(int x, int y) { return std::uint64_t{1} << CoachBoard::bit(x, y); }
}  // namespace

void CoachBoard::setUp(int n) {
    n_ = std::clamp(n, 0, kMaxSize);
    playable_ = 0;
    for (int x = 0; x < n_; ++x)
        for (int y = 0; y < n_; ++y) playable_ |= tileBit(x, y);
}

CoachBoard::CoachBoard(int n) {
    setUp(n);
    addLines(0);
}

void CoachBoard::addLines(std::uint64_t missing) {
    for (int k = 0; k < n_; ++k) {
        std::uint64_t col = 0, row = 0;
        for (int j = 0; j < n_; ++j) {
            col |= tileBit(k, j);
            row |= tileBit(j, k);
        }
        if (!(col & missing)) lines_[static_cast<std::size_t>(lineCount_++)] = col;
        if (!(row & missing)) lines_[static_cast<std::size_t>(lineCount_++)] = row;
    }
}

CoachBoard::CoachBoard(const BoardRule& rule) {
    if (rule.size() > kMaxSize) return;  // no playable tile: the coach has no move to give
    setUp(rule.size());
    // A tile that reads neither empty nor occupied is one the layout lacks.
    std::uint64_t notEmpty = 0;
    for (int x = 0; x < n_; ++x)
        for (int y = 0; y < n_; ++y)
            if (!rule.isEmpty({x, y})) notEmpty |= tileBit(x, y);
    for (auto t : rule.occupied()) filled_ |= tileBit(t.x, t.y);
    const std::uint64_t missing = notEmpty & ~filled_;
    playable_ &= ~missing;
    addLines(missing);
}

bool CoachBoard::isEmpty(eng::Vec2i t) const {
    return t.x >= 0 && t.y >= 0 && t.x < n_ && t.y < n_ && (empty() >> bit(t.x, t.y) & 1u);
}

CoachBoard::Shape CoachBoard::shape(const std::vector<eng::Vec2i>& squares) const {
    Shape s;
    s.squares = squares;
    if (squares.empty()) return s;
    int minX = squares[0].x, maxX = minX, minY = squares[0].y, maxY = minY;
    for (auto q : squares) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
        s.shifts.push_back(bit(q.x, q.y));
    }
    for (int x = -minX; x < n_ - maxX; ++x)
        for (int y = -minY; y < n_ - maxY; ++y) s.origins |= tileBit(x, y);
    return s;
}

std::uint64_t CoachBoard::fitsIn(std::uint64_t e, const Shape& s) {
    // Origin o fits when tile o + shift is empty for every square; the origin mask keeps every
    // such tile on the board, so no shift wraps from one column into the next.
    std::uint64_t f = s.origins;
    for (int k : s.shifts) f &= k >= 0 ? e >> k : e << -k;
    return s.squares.empty() ? 0 : f;
}

CoachBoard::Result CoachBoard::place(const Shape& s, int origin) {
    for (int k : s.shifts) filled_ |= std::uint64_t{1} << (origin + k);
    std::uint64_t clear = 0;
    int lines = 0;
    for (int i = 0; i < lineCount_; ++i) {
        const std::uint64_t m = lines_[static_cast<std::size_t>(i)];
        if ((filled_ & m) == m) {
            clear |= m;
            ++lines;
        }
    }
    filled_ &= ~clear;
    return {s.count() + n_ * lines, lines};
}

bool CoachBoard::canClearWith(int squares) const {
    for (int i = 0; i < lineCount_; ++i)
        if (std::popcount(lines_[static_cast<std::size_t>(i)] & ~filled_) <= squares) return true;
    return false;
}

}  // namespace tess
