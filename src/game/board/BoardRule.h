// The board's rule over plain tiles: occupancy, the line tallies, placing, scoring and clearing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "game/blocks/FitGrid.h"

namespace tess {

// An N x N board addressed by tile index (x to the right, y upwards, both 0..N-1). It knows
// nothing of scene objects: the board controller asks it what a drop does and shows the answer.
class BoardRule {
public:
    // A column (every tile (index, *)) or a row (every tile (*, index)).
    struct Line {
        bool column = true;
        int index = 0;
        bool operator==(const Line&) const = default;
    };
    // What placing a block did: the tiles it filled, the lines that are full now, the points.
    struct Placement {
        std::vector<eng::Vec2i> filled;
        std::vector<Line> completed;
        int points = 0;
    };

    // An empty board of n x n tiles, with the `occupied` tiles filled (a board read back from
    // a save, say; tiles off the board are left out).
    explicit BoardRule(int n = 8, const std::vector<eng::Vec2i>& occupied = {});

    int size() const { return n_; }
    bool onBoard(eng::Vec2i t) const { return t.x >= 0 && t.y >= 0 && t.x < n_ && t.y < n_; }
    // Empty and there: false off the board, on an occupied tile and where the layout has none.
    bool isEmpty(eng::Vec2i t) const { return onBoard(t) && grid_.at(t.x, t.y).IsEmpty; }
    // The occupied tiles, column by column.
    std::vector<eng::Vec2i> occupied() const;
    // The layout has no tile at t: nothing lands or is cleared there, and no line through it fills.
    void setMissing(eng::Vec2i t);

    // The tile's cell: its IsEmpty and the fit test's and dealer's IsDirty scratch mark. The
    // cells stay where they are for the life of the rule, so a tile record may keep a reference.
    FitCell& cell(eng::Vec2i t) { return grid_.at(t.x, t.y); }
    // The whole board as the fit test and the dealer work on it.
    FitGrid& grid() { return grid_; }
    const FitGrid& grid() const { return grid_; }

    // Tallies the occupied tiles plus the landing tiles per column (HorizontalTracker) and per
    // row (VerticalTracker), and answers the lines that would then be full: for k from 0 up,
    // column k before row k. The landing tiles are those of a drop still to come.
    std::vector<Line> preview(const std::vector<eng::Vec2i>& landing);
    const std::vector<std::int32_t>& HorizontalTracker() const { return horizontal_; }
    const std::vector<std::int32_t>& VerticalTracker() const { return vertical_; }

    // Fills the given tiles (those on the board that have a tile) with a block of `squares`
    // squares, and answers what that did; the full lines are left for clearFullLines.
    Placement place(const std::vector<eng::Vec2i>& tiles, int squares);
    // Every full line, in the order of preview.
    std::vector<Line> fullLines() const;
    // Empties every full line and answers them. A tile where a cleared column and a cleared
    // row cross is in both lines.
    std::vector<Line> clearFullLines();
    // The score of a move: the block's squares plus N for every cleared line.
    int points(int squares, std::size_t lines) const { return squares + n_ * static_cast<int>(lines); }

    // Empties the given tiles and answers those that were occupied, in order.
    std::vector<eng::Vec2i> clearTiles(const std::vector<eng::Vec2i>& tiles);
    // Empties the whole board; answers N x N, the count of every tile, occupied or not.
    int clearAll();

    // The tiles of a line, from index 0 up.
    std::vector<eng::Vec2i> tilesOf(Line line) const;

private:
    bool missing(eng::Vec2i t) const { return missing_[static_cast<std::size_t>(t.x * n_ + t.y)]; }
    bool filled(eng::Vec2i t) const { return !missing(t) && !grid_.at(t.x, t.y).IsEmpty; }
    bool lineFull(Line line) const;

    int n_;
    FitGrid grid_;
    std::vector<bool> missing_;
    std::vector<std::int32_t> horizontal_;
    std::vector<std::int32_t> vertical_;
};

}  // namespace tess
