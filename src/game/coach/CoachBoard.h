// The board as the coach searches it: one bit per tile, a shape's landing origins in a few word operations.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace tess {

class BoardRule;

// Boards up to 8 x 8, bit x * 8 + y for tile (x, y), so that column x is byte x. A tile the
// layout lacks is never empty and no line through it fills, as on the board rule.
class CoachBoard {
public:
    static constexpr int kMaxSize = 8;

    // A block as the coach sees it: its square offsets, and where its origin may stand so that
    // every square is on the board.
    struct Shape {
        std::vector<eng::Vec2i> squares;
        std::vector<int> shifts;  // each square's bit offset from the origin's
        std::uint64_t origins = 0;
        int count() const { return static_cast<int>(squares.size()); }
        // The tiles the shape covers with its origin on bit `origin` (one of `origins`).
        std::uint64_t at(int origin) const {
            std::uint64_t m = 0;
            for (int k : shifts) m |= std::uint64_t{1} << (origin + k);
            return m;
        }
    };
    // What a placement did: its points and the lines it cleared.
    struct Result {
        int points = 0;
        int lines = 0;
    };

    CoachBoard() = default;
    // The board rule's tiles (n up to kMaxSize; a larger board reads as having no room).
    explicit CoachBoard(const BoardRule& rule);
    // An empty n x n board.
    explicit CoachBoard(int n);

    int size() const { return n_; }
    std::uint64_t filled() const { return filled_; }
    std::uint64_t empty() const { return playable_ & ~filled_; }
    std::uint64_t playable() const { return playable_; }
    bool isEmpty(eng::Vec2i t) const;
    static int bit(int x, int y) { return x * 8 + y; }

    Shape shape(const std::vector<eng::Vec2i>& squares) const;
    // Every origin at which the shape fits, as a mask of origin bits.
    std::uint64_t fits(const Shape& s) const { return fitsIn(empty(), s); }
    // The same on a board whose empty tiles are `empty`.
    static std::uint64_t fitsIn(std::uint64_t empty, const Shape& s);
    // Fills the shape at the origin bit and clears what is then full, answering the points as
    // the board rule scores them.
    Result place(const Shape& s, int origin);
    // Whether `squares` more filled tiles could complete some line: with none, placements clear
    // nothing, so any order of them leaves the same board.
    bool canClearWith(int squares) const;

private:
    int n_ = 0;
    std::uint64_t filled_ = 0;
    std::uint64_t playable_ = 0;
    // The lines that can fill: no tile of theirs is missing.
    std::array<std::uint64_t, 2 * kMaxSize> lines_{};
    int lineCount_ = 0;
    void setUp(int n);
    void addLines(std::uint64_t missing);
};

}  // namespace tess
