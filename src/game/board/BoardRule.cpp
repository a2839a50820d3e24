// The board's rule: what fills, what is full, what a move scores and what clears.
#include "game/board/BoardRule.h"

#include <algorithm>

namespace tess {

// All per-tile and per-line storage is sized here from n. The missing marks are one flat list
// indexed by x * n + y.
BoardRule::BoardRule(int n, const std::vector<eng::Vec2i>& occupied)
    : n_(n),
      grid_(n),
      missing_(static_cast<std::size_t>(n * n), false),
      horizontal_(static_cast<std::size_t>(n), 0),
      vertical_(static_cast<std::size_t>(n), 0) {
    for (auto t : occupied)
        if (onBoard(t)) cell(t).IsEmpty = false;
}

std::vector<eng::Vec2i> BoardRule::occupied() const {
    std::vector<eng::Vec2i> out;
    for (int x = 0; x < n_; ++x)
        for (int y = 0; y < n_; ++y)
            if (filled({x, y})) out.push_back({x, y});
    return out;
}

void BoardRule::setMissing(eng::Vec2i t) {
    if (!onBoard(t)) return;
    // This mark is what separates a missing tile from an occupied one, as both have IsEmpty false.
    // Because filled() answers false for it, no line through it counts as full, and the clearing
    // methods leave it shut.
    missing_[static_cast<std::size_t>(t.x * n_ + t.y)] = true;
    // The fit test sees an occupied tile: nothing can land there.
    cell(t).IsEmpty = false;
}

// The landing tiles must be empty and distinct. Each adds one without a look at occupancy, and a
// tally has to equal n_ exactly, so a tile counted twice would distort the answer.
std::vector<BoardRule::Line> BoardRule::preview(const std::vector<eng::Vec2i>& landing) {
    // The tallies are members that the tracker getters expose, so they keep the counts of the
    // latest preview until this reset.
    std::fill(horizontal_.begin(), horizontal_.end(), 0);
    std::fill(vertical_.begin(), vertical_.end(), 0);
    for (int x = 0; x < n_; ++x)
        for (int y = 0; y < n_; ++y)
            if (filled({x, y})) {
                horizontal_[static_cast<std::size_t>(x)] += 1;
                vertical_[static_cast<std::size_t>(y)] += 1;
            }
    for (auto t : landing) {
        if (!onBoard(t) || missing(t)) continue;
        horizontal_[static_cast<std::size_t>(t.x)] += 1;
        vertical_[static_cast<std::size_t>(t.y)] += 1;
    }
    std::vector<Line> lines;
    for (int k = 0; k < n_; ++k) {
        if (horizontal_[static_cast<std::size_t>(k)] == n_) lines.push_back({true, k});
        if (vertical_[static_cast<std::size_t>(k)] == n_) lines.push_back({false, k});
    }
    return lines;
}

BoardRule::Placement BoardRule::place(const std::vector<eng::Vec2i>& tiles, int squares) {
    Placement result;
    for (auto t : tiles) {
        if (!onBoard(t) || missing(t)) continue;
        cell(t).IsEmpty = false;
        result.filled.push_back(t);
    }
    result.completed = fullLines();
    // The score uses the squares passed in, not the number of tiles filled. On a board of 8, 4
    // squares that complete two lines give 4 + 8 * 2 = 20. Lines left uncleared are found and
    // scored again by the next placement, so clearFullLines belongs between two moves.
    result.points = points(squares, result.completed.size());
    return result;
}

bool BoardRule::lineFull(Line line) const {
    for (auto t : tilesOf(line))
        if (!filled(t)) return false;
    return true;
}

std::vector<BoardRule::Line> BoardRule::fullLines() const {
    std::vector<Line> lines;
    for (int k = 0; k < n_; ++k) {
        if (lineFull({true, k})) lines.push_back({true, k});
        if (lineFull({false, k})) lines.push_back({false, k});
    }
    return lines;
}

std::vector<BoardRule::Line> BoardRule::clearFullLines() {
    // Every full line is found before any is emptied, so both lines through a crossing clear.
    std::vector<Line> lines = fullLines();
    for (const Line& line : lines)
        for (auto t : tilesOf(line)) cell(t).IsEmpty = true;
    return lines;
}

// A tile listed twice is answered once, because the first pass has already emptied it.
std::vector<eng::Vec2i> BoardRule::clearTiles(const std::vector<eng::Vec2i>& tiles) {
    std::vector<eng::Vec2i> cleared;
    for (auto t : tiles) {
        if (!onBoard(t) || !filled(t)) continue;
        cell(t).IsEmpty = true;
        cleared.push_back(t);
    }
    return cleared;
}

// Missing tiles are passed over, since emptying them would make the fit test see room where there
// is no tile.
int BoardRule::clearAll() {
    for (int x = 0; x < n_; ++x)
        for (int y = 0; y < n_; ++y)
            if (!missing({x, y})) cell({x, y}).IsEmpty = true;
    return n_ * n_;
}

std::vector<eng::Vec2i> BoardRule::tilesOf(Line line) const {
    std::vector<eng::Vec2i> tiles;
    tiles.reserve(static_cast<std::size_t>(n_));
    for (int j = 0; j < n_; ++j) tiles.push_back(line.column ? eng::Vec2i{line.index, j} : eng::Vec2i{j, line.index});
    return tiles;
}

}  // namespace tess
