// Weighing each move of a game against the coach's plan for the same board and tray.
#include "game/coach/CoachReview.h"

#include <cmath>

#include "game/blocks/BlockShapes.h"
#include "game/board/BoardRule.h"

namespace tess {

std::string ReviewLine::verdictWord() const {
    switch (verdict) {
        case Verdict::Best: return "best";
        case Verdict::Good: return "good";
        case Verdict::Miss: break;
    }
    return "miss-" + std::to_string(miss);
}

std::string Review::summary() const {
    return std::to_string(matched) + " of " + std::to_string(lines.size()) + " moves matched the coach";
}

Review CoachReview::of(const std::vector<PlayedMove>& moves, const Coach& coach, const BlockShapes& shapes) {
    Review review;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const PlayedMove& m = moves[i];
        std::vector<eng::Vec2i> filled;
        for (int b = 0; b < 64; ++b)
            if (m.filled >> b & 1u) filled.push_back({b / 8, b % 8});
        const CoachBoard board(BoardRule(8, filled));
        std::vector<CoachSolver::Block> tray;
        bool readable = true;
        for (const auto& t : m.tray) {
            if (t.slot < 0) continue;
            const BlockShape* s = shapes.find(t.kind);
            if (!s) readable = false;
            else tray.push_back({t.slot, s->squares});
        }
        if (!readable) continue;
        const CoachSolver::Plan best = coach.solver().solve(board, tray);
        const CoachSolver::Move played{m.slot, m.x, m.y};
        const CoachSolver::Plan from = coach.solver().solveFrom(board, tray, played);
        ReviewLine line;
        line.number = static_cast<int>(i) + 1;
        line.played = played;
        line.points = m.points;
        line.best = best.first();
        const double gap = best.value - from.value;
        if (played == line.best || gap <= 1e-9) {
            line.verdict = ReviewLine::Verdict::Best;
            ++review.matched;
        } else if (gap < kGoodWithin) {
            line.verdict = ReviewLine::Verdict::Good;
        } else {
            line.verdict = ReviewLine::Verdict::Miss;
            line.miss = std::isfinite(gap) ? static_cast<int>(std::lround(gap)) : 0;
        }
        review.lines.push_back(line);
    }
    return review;
}

}  // namespace tess
