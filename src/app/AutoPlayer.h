// The built-in player: plays whole games through the real pointer path, from the home screen
// through each game, the game over, the advert and the score screen, then "play again".
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "engine/core/Math.h"
#include "game/coach/Coach.h"

namespace tess {

struct GameResult {
    int score = 0;
    int moves = 0;
    int lines = 0;
    std::uint64_t frames = 0;
};

// A board as the player sees it: occupied tiles, x to the right and y upwards.
struct PlayerBoard {
    int n = 8;
    std::vector<char> filled;  // n * n, index x * n + y
    bool at(int x, int y) const { return filled[static_cast<std::size_t>(x * n + y)] != 0; }
    void set(int x, int y, bool v) { filled[static_cast<std::size_t>(x * n + y)] = v ? 1 : 0; }
};

struct PlayerMove {
    int slot = -1;
    int x = 0, y = 0;
    double value = 0;
};

// The heuristic: clear lines, keep the board open (few holes and ragged edges), and keep the
// other tray blocks placeable.
PlayerMove chooseMove(const PlayerBoard& board, const std::vector<std::pair<int, std::vector<eng::Vec3i>>>& blocks);

class AutoPlayer {
public:
    // Fast: the heuristic above, one block at a time. Coach: the coach's search over the whole
    // tray, playing exactly the moves a hint would show.
    enum class Level { Fast, Coach };
    // The level's name on the command line, or nothing for a name that is none.
    static std::optional<Level> levelNamed(std::string_view name);

    // The coach's level plays with `weights` (the tuning tool tries others than the defaults).
    explicit AutoPlayer(GameApp& app, Level level = Level::Fast, const CoachWeights& weights = {});
    // Plays `games` games; prints one line per game and a summary. Answers false when the
    // game got stuck (a screen that never came).
    bool run(int games, std::ostream& out);
    // The same run taken one action at a time (a tap, a move, or one frame of waiting), for a
    // host whose frames are called from outside (a browser page): start, then step until it
    // answers false. The lines and the game are the same as run's, however the steps are spread.
    void start(int games, std::ostream& out);
    bool step();
    bool failed() const { return phase_ == Phase::Failed; }
    const std::vector<GameResult>& results() const { return results_; }

private:
    enum class Phase { Button, Deal, Play, ScoreScreen, Linger, Done, Failed };
    // Waits, a frame a step, for a screen that must come within the limit.
    template <class F>
    bool waitStep(F done, Phase next, const char* what);
    // The phases' steps: the button that starts the next game (Play, then Play again), the
    // wait for the first hand, and one move of the game (or a frame's wait while nothing is
    // playable) until it is over.
    void pressButton();
    void awaitHand();
    void playMove();
    void fail(const std::string& why);
    void finishGame();
    void printSummary();

    GameApp& app_;
    GameDriver d_;
    std::unique_ptr<Coach> coach_;  // the coach's level only
    std::vector<GameResult> results_;
    std::ostream* out_ = nullptr;
    int games_ = 0;
    int game_ = 0;  // the game under way, from 1
    Phase phase_ = Phase::Done;
    int waited_ = 0;  // frames waited for the current screen, or idle moves in play
    std::uint64_t startFrame_ = 0;
    GameResult current_;
};

}  // namespace tess
