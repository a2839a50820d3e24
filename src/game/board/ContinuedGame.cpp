// Taking up a kept game on a fresh board, and the board's game as a kept one.
#include "game/board/ContinuedGame.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/blocks/BlockAttributes.h"
#include "game/board/BoardRule.h"
#include "game/board/GameController.h"
#include "game/context/GameContext.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/JsonPrefs.h"
#include "game/progress/ProgressKeeper.h"

namespace tess {

bool ContinuedGame::adopt(GameKeeper& keeper, GameController& board) {
    kept_.reset();
    if (!keeper.game()) return false;
    const KeptGame& kept = *keeper.game();
    if (const std::string unfit = unfitOn(kept, board); !unfit.empty()) {
        keeper.setAside(unfit);
        return false;
    }
    kept_ = kept;
    if (GameContext* gm = board.GM.get())
        if (ProgressKeeper* progress = gm->progress.get())
            progress->resumeGame({kept.score, kept.lines, kept.mostLines, kept.blocks, kept.seconds, kept.day});
    board.currentScore = kept.score;
    board.totalLinesCleared = kept.lines;
    if (board.currentScore > board.highScore) {
        board.highScore = board.currentScore;
        board.showHighStar();
    }
    return true;
}

void ContinuedGame::layOut(GameController& board, BoardRule& rule) {
    if (!kept_) return;
    const KeptGame kept = std::move(*kept_);
    kept_.reset();
    // The kept squares fill no line: the kept game was checked for that.
    board.showSquaresOn(rule.fill(kept.occupied));
    // As a deal lays out a hand, into the kept slots.
    board.blockLocation.clear();
    board.currentTotalBlocks = 0;
    for (const auto& b : kept.tray) board.putInTray(b.kind, b.slot);
    board.checkIfBlocksFit();
    board.restartTweenBLocks();
    // The hands to come are the ones the game would have been dealt had it never stopped.
    eng::engine().random().setState(kept.random);
}

std::string ContinuedGame::unfitOn(const KeptGame& kept, const GameController& board) {
    const int n = board.TotalBoardSize;
    if (kept.boardSize != n)
        return "it was played on a board of " + std::to_string(kept.boardSize) + " tiles a side, this one has " +
               std::to_string(n);
    for (const auto& c : kept.occupied)
        if (!board.tileAt(c.x, c.y))
            return "its cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") has no tile on this board";
    return {};
}

KeptGame ContinuedGame::of(const GameController& board) {
    KeptGame g;
    g.boardSize = board.TotalBoardSize;
    g.occupied = board.boardRule().occupied();
    for (const auto& e : board.blockLocation)
        if (const eng::GameObject* block = e.block.get())
            if (const auto* a = block->getComponent<BlockAttributes>()) g.tray.push_back({e.slot, a->id});
    std::sort(g.tray.begin(), g.tray.end(), [](const auto& a, const auto& b) { return a.slot < b.slot; });
    g.score = board.currentScore;
    g.lines = board.totalLinesCleared;
    g.random = eng::engine().random().state();
    if (GameContext* gm = board.GM.get()) {
        g.gamesFinished = gm->getJsonPrefs().timesPlayed;
        if (const ProgressKeeper* progress = gm->progress.get()) {
            const GameTally& t = progress->current();
            g.blocks = t.blocks;
            g.mostLines = t.mostLines;
            g.seconds = t.seconds;
            g.day = t.day;
        }
    }
    return g;
}

}  // namespace tess
