// The coach's move search: every order of the tray's blocks, every origin, the clears between.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "game/coach/CoachBoard.h"
#include "game/coach/CoachWeights.h"

namespace tess {

class BoardRule;

// A pure computation over the board rule's tiles: no scene object, no clock, no random draw.
// The same board and tray always give the same plan (ties go to the lower slot, then the
// lower column, then the lower row).
class CoachSolver {
public:
    // A tray block: its slot and its square offsets (x right, y up, as the tray lists them).
    struct Block {
        int slot = 0;
        std::vector<eng::Vec2i> squares;
    };
    // One move in the script runner's `place` terms: the slot, and the tile under the origin.
    struct Move {
        int slot = -1;
        int x = 0;
        int y = 0;
        bool valid() const { return slot >= 0; }
        bool operator==(const Move&) const = default;
    };
    // The best way through the tray: its moves in order (none when nothing fits), what they
    // score, and the evaluation of the whole (points and the board left).
    struct Plan {
        std::vector<Move> moves;
        int points = 0;
        double value = 0;
        Move first() const { return moves.empty() ? Move{} : moves.front(); }
    };

    // `kinds` are the shapes a later hand may bring (the room they find is part of the
    // evaluation); none leaves that term out.
    explicit CoachSolver(std::vector<std::vector<eng::Vec2i>> kinds = {}, CoachWeights weights = {});

    const CoachWeights& weights() const { return weights_; }
    void setWeights(const CoachWeights& w) { weights_ = w; }

    // The best plan for the tray on this board.
    Plan solve(const BoardRule& board, const std::vector<Block>& tray) const;
    // The best plan that opens with `first` (an empty plan of the lowest value if it does not
    // fit): how the review weighs a move that was played against the coach's.
    Plan solveFrom(const BoardRule& board, const std::vector<Block>& tray, Move first) const;
    // The same over the coach's own board.
    Plan solve(const CoachBoard& board, const std::vector<Block>& tray) const;
    Plan solveFrom(const CoachBoard& board, const std::vector<Block>& tray, Move first) const;

    // What a board left behind is worth, before the points that led to it.
    double evaluate(const CoachBoard& board) const;

private:
    class Search;
    // The kinds whose bounding box is one size, and that box as a block: where the box fits,
    // every kind of the room fits too, so only a room whose box is shut tries its kinds.
    struct Room {
        CoachBoard::Shape box;
        std::vector<CoachBoard::Shape> kinds;
    };
    std::vector<Room> roomsOn(const CoachBoard& board) const;
    double evaluateWith(const CoachBoard& board, const std::vector<Room>& rooms) const {
        return evaluateTiles(board.filled(), board.empty(), rooms);
    }
    double evaluateTiles(std::uint64_t filled, std::uint64_t empty, const std::vector<Room>& rooms) const;
    std::vector<std::vector<eng::Vec2i>> kinds_;
    CoachWeights weights_;
};

}  // namespace tess
