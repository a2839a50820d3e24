// A kept game taken up by a fresh board: checked against it, then laid out once play can begin.
#pragma once

#include <optional>
#include <string>

#include "game/prefs/KeptGame.h"

namespace tess {

class BoardRule;
class GameController;
class GameKeeper;

class ContinuedGame {
public:
    // Takes up the keeper's game when it fits `board`: its score and lines go on at once (and
    // its high-score star when the score is above the best). A game that does not fit is set
    // aside with the reason, and the board starts a new one. Answers whether a game goes on.
    bool adopt(GameKeeper& keeper, GameController& board);
    // A game taken up and not laid out yet.
    bool pending() const { return kept_.has_value(); }
    // Puts the kept squares on `rule` and the board, the kept tray into its slots, and the
    // generator back where it stood; once, when the board's start animation is over.
    void layOut(GameController& board, BoardRule& rule);

    // Why the kept game cannot go on on this board, or an empty string.
    static std::string unfitOn(const KeptGame& kept, const GameController& board);
    // The board's game as it stands, to be kept.
    static KeptGame of(const GameController& board);

private:
    std::optional<KeptGame> kept_;
};

}  // namespace tess
