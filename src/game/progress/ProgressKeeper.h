// Keeps the statistics in the file of the game's additions, and counts each finished game once.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/progress/GameTally.h"
#include "game/progress/Statistics.h"

namespace eng {
class PreferenceStore;
}

namespace tess {

class ProgressKeeper : public eng::Cloneable<ProgressKeeper> {
public:
    // Runs when the base scene starts, after Preferences: registers with the application
    // manager and reads the statistics.
    void onStart() override;
    // Once a frame: a game in play (not paused, not over) adds the frame to its time, and a
    // save that failed (a full disk) is tried again every few seconds.
    void onFrame() override;
    // When the run ends: a save still owed is tried a last time.
    void onDestroy() override;

    // Reads the statistics (once per run). A file that is missing while the record knows games,
    // or whose statistics cannot be read, is rebuilt from the record with one warning.
    void load();
    const Statistics& statistics() const { return stats_; }
    // The device's local date, "YYYY-MM-DD".
    static std::string today();

    // A new game begins (`day` for a daily game); the one before, if still open, is not counted.
    void beginGame(const std::string& day = {});
    // A kept game is taken up with its numbers so far.
    void resumeGame(const GameTally& tally);
    // A block went down, clearing `lines`; the score is now `score`.
    void movePlayed(int lines, std::int64_t score);
    // The game under way, as it is to be kept with the game.
    const GameTally& current() const { return current_; }
    bool inGame() const { return inGame_; }
    // Counts the game under way, once, and writes the statistics. A game in which no block was
    // placed ends without counting: nothing was played.
    void endGame();

    // The store of the additions: the engine's services, or nullptr when there are none.
    static eng::PreferenceStore* store();
    static constexpr const char* kKey = "statistics";

private:
    void save();

    static constexpr double kRetrySeconds = 2.0;

    Statistics stats_;
    GameTally current_;
    bool inGame_ = false;
    bool loaded_ = false;
    bool opened_ = false;
    bool owed_ = false;  // the last save did not reach the disk
    double sinceTry_ = 0;
};

}  // namespace tess
