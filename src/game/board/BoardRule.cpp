// The board's rule: what fills, what a move would complete and score, and what clears.
#include "game/board/BoardRule.h"

namespace tess {

BoardRule::BoardRule(int n, const std::vector<eng::Vec2i>& occupied)
    : n_(n), grid_(n), missing_(static_cast<std::size_t>(n * n), false) {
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

BoardRule::Outcome BoardRule::preview(const Move& move) const {
    Outcome out;
    out.landing.reserve(move.shape.size());
    for (const auto& d : move.shape) out.landing.push_back({move.origin.x + d.x, move.origin.y + d.y});
    for (auto t : out.landing)
        if (!isEmpty(t)) return out;
    out.fits = true;
    // Occupied tiles per column and per row, with the landing squares: a line is full at N.
    std::vector<int> columns(static_cast<std::size_t>(n_), 0), rows(static_cast<std::size_t>(n_), 0);
    auto count = [&](eng::Vec2i t) {
        columns[static_cast<std::size_t>(t.x)] += 1;
        rows[static_cast<std::size_t>(t.y)] += 1;
    };
    for (auto t : occupied()) count(t);
    for (auto t : out.landing) count(t);
    for (int k = 0; k < n_; ++k) {
        if (columns[static_cast<std::size_t>(k)] == n_) out.completed.push_back({true, k});
        if (rows[static_cast<std::size_t>(k)] == n_) out.completed.push_back({false, k});
    }
    out.points = points(move.shape.size(), out.completed.size());
    return out;
}

BoardRule::Outcome BoardRule::apply(const Move& move) {
    Outcome out = preview(move);
    if (!out.fits) return out;
    for (auto t : out.landing) cell(t).IsEmpty = false;
    // Every completed line was found before any is emptied, so both lines through a crossing clear.
    for (const Line& line : out.completed)
        for (auto t : tilesOf(line)) cell(t).IsEmpty = true;
    return out;
}

std::vector<eng::Vec2i> BoardRule::fill(const std::vector<eng::Vec2i>& tiles) {
    std::vector<eng::Vec2i> filledTiles;
    for (auto t : tiles) {
        if (!onBoard(t) || missing(t)) continue;
        cell(t).IsEmpty = false;
        filledTiles.push_back(t);
    }
    return filledTiles;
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
