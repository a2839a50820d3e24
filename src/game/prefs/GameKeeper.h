// Keeps the game in progress in its own encrypted file, so a closed window or a killed app loses
// at most the move being made.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/prefs/KeptGame.h"

namespace eng {
class PreferenceStore;
}

namespace tess {

class GameKeeper : public eng::Cloneable<GameKeeper> {
public:
    // Set in the scene: the size of the game scene's board. A kept game of another size is set
    // aside at start, rather than offered as Continue and refused when it is tapped.
    int boardSize = 8;

    // Runs when the base scene starts, after Preferences: registers with the application
    // manager and reads the kept game, if there is one.
    void onStart() override;
    // Every frame: while an ended game waits for its record to be saved, tries the save again
    // every kRetrySeconds (the notice shows meanwhile). Must not touch the board.
    void onFrame() override;

    // Reads the kept game (once per run). A file that cannot be read, of another format version,
    // of another board size or describing an impossible game is kept aside with one warning, and
    // there is no game to continue. A game whose end the record has already counted is removed;
    // one that ended while the record could not be saved is counted now, once.
    void load();

    // The game to continue, or null.
    const KeptGame* game() const { return game_ ? &*game_ : nullptr; }
    bool hasGame() const { return game_.has_value(); }

    // Writes the game at once (the store's atomic commit): called after every drop and deal.
    // While an ended game waits for its record, the file keeps that one.
    void keep(const KeptGame& game);
    // The game was left: its file goes (unless it holds an ended game not yet counted on disk).
    void forget();
    // The game has ended and the record counted it in memory (setGameOverVars). Its file goes
    // once the record is on the disk; until then it stays, marked finished (never offered as
    // Continue), and the record's save is tried again at the next save, on the timer and at
    // exit (settle), so that the game is counted exactly once whatever happens.
    void ended();
    // Saves the record again when an ended game waits for it, and lets the kept file go once it
    // is saved. The host calls it before the run ends.
    void settle();
    bool endPending() const { return endPending_; }

    static constexpr double kRetrySeconds = 2.0;
    // The kept game cannot be continued after all (it does not fit this board): its file is kept
    // aside with one warning naming `why`, and a new game begins.
    void setAside(const std::string& why);

    // Set in the scene: this keeper holds the daily game (its own file) rather than the normal one.
    bool daily = false;
    // The store of the kept game: the engine's services, or nullptr when there are none.
    eng::PreferenceStore* store() const;
    // Another game has just been counted in the record: this one's count of finished games
    // follows, so that the next start does not take it for counted.
    void recount();
    // Key of the game's text in its store.
    static constexpr const char* kKey = "game";

private:
    // Counts, in the record, a game that ended in an earlier run whose record never reached
    // the disk, and saves it.
    void countEnded(const KeptGame& kept);
    void write(const KeptGame& game);

    std::optional<KeptGame> game_;
    // The last state of the game that ended, kept for its file until the record is saved.
    std::optional<KeptGame> ended_;
    bool endPending_ = false;
    double sinceRetry_ = 0;
    bool loaded_ = false;
    bool opened_ = false;
};

}  // namespace tess
