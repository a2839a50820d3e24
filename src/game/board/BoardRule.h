// The board's rule over plain tiles: occupancy, what a move would do, making it, and clearing.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "game/blocks/FitGrid.h"

namespace tess {

// An N x N board addressed by tile index (x to the right, y upwards, both 0..N-1). It knows
// nothing of scene objects: the board controller asks it what a drop does and shows the answer,
// and a search over moves can ask it the same without a scene.
class BoardRule {
public:
    // A column (every tile (index, *)) or a row (every tile (*, index)).
    struct Line {
        bool column = true;
        int index = 0;
        bool operator==(const Line&) const = default;
    };
    // A drop: a block's squares, as offsets (dx, dy) from the block's origin, put down with the
    // origin on tile `origin` (which may itself lie off the board or on no square).
    struct Move {
        BlockCoords shape;
        eng::Vec2i origin;
    };
    // What a move does. `landing` is the tile under each square, in the shape's order; the move
    // fits when every one of them is an empty tile. The lines are those full once the squares
    // are down, for k from 0 up column k before row k; the points are the block's squares plus
    // N per line. A move that does not fit completes nothing and scores nothing.
    struct Outcome {
        bool fits = false;
        std::vector<eng::Vec2i> landing;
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

    // What the move would do on the board as it stands; the board is left as it is.
    Outcome preview(const Move& move) const;
    // Makes the move: its squares go down and the lines it completes are emptied. A tile where
    // a completed column and row cross is in both lines. Answers what preview would have; a
    // move that does not fit changes nothing.
    Outcome apply(const Move& move);
    // The score of a move: the block's squares plus N for every line it completed.
    int points(std::size_t squares, std::size_t lines) const {
        return static_cast<int>(squares) + n_ * static_cast<int>(lines);
    }

    // Fills the given tiles (those on the board that have a tile) and answers them, in order; the
    // squares of a kept game going back on its board, which fill no line.
    std::vector<eng::Vec2i> fill(const std::vector<eng::Vec2i>& tiles);
    // Every full line, in the order of Outcome::completed.
    std::vector<Line> fullLines() const;
    // Empties the given tiles and answers those that were occupied, in order.
    std::vector<eng::Vec2i> clearTiles(const std::vector<eng::Vec2i>& tiles);
    // Empties the whole board; answers N x N, the count of every tile, occupied or not.
    int clearAll();

    // The tiles of a line, from index 0 up.
    std::vector<eng::Vec2i> tilesOf(Line line) const;
    // Whether tile t lies on the line.
    static bool onLine(Line line, eng::Vec2i t) { return (line.column ? t.x : t.y) == line.index; }

private:
    bool missing(eng::Vec2i t) const { return missing_[static_cast<std::size_t>(t.x * n_ + t.y)]; }
    bool filled(eng::Vec2i t) const { return !missing(t) && !grid_.at(t.x, t.y).IsEmpty; }
    bool lineFull(Line line) const;

    int n_;
    FitGrid grid_;
    std::vector<bool> missing_;
};

}  // namespace tess
