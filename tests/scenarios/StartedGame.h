// A whole game started the way a player starts it: the app on the headless backend, a driver
// that plays it through the pointer, the home screen up, and Play tapped when a test wants a board.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "engine/backend/HeadlessBackend.h"
#include "game/board/GameController.h"
#include "scenarios/Players.h"
#include "scenarios/ScenarioWorld.h"

namespace tess::testing {

// The board's opening animation is over and a hand is in the tray: the player can move. A board
// left over from a finished game has an empty tray, so it never passes for the next one.
inline bool handDealt(const GameDriver& d) {
    const GameController* gc = d.board();
    return gc && gc->StartAnimationisFinished && !gc->blockLocation.empty();
}

class StartedGame {
public:
    // Starts the game with exactly these options and runs it until the home screen is up.
    explicit StartedGame(AppOptions options) : app(std::move(options)), driver(app) {
        const bool started = app.start(&why_);
        EXPECT_TRUE(started) << why_;
        // An app that did not start has no engine to run frames on.
        if (started) atHome_ = driver.waitFor([&] { return driver.controlShown("PlayButton"); }, 600);
    }
    // The usual scenario run: quiet, in English, on `dataDir`, without an advert to sit through.
    explicit StartedGame(const std::string& dataDir, std::uint64_t seed = 7, double adSeconds = 0)
        : StartedGame(options(dataDir, seed, adSeconds)) {}
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    // Whether the start went through and the home screen came up; `why` says what stopped it.
    bool atHome() const { return atHome_; }
    const std::string& why() const { return why_; }

    // Taps `button` (Play, Continue, Play again) and waits until a hand is dealt.
    void play(const std::string& button = "PlayButton") {
        ASSERT_TRUE(driver.tap(button)) << button;
        ASSERT_TRUE(driver.waitFor([&] { return handDealt(driver); }, 600)) << driver.stateLine();
    }

    // One move of the built-in player's choice, or of the losing filler (or a frame's wait while
    // nothing in the tray is playable), then two frames to settle; false once the game is over.
    bool move(bool wellPlayed = true) {
        GameController* gc = driver.board();
        if (!gc || gc->isGameOver) return false;
        PlayerMove m = nextMove(*gc, wellPlayed);
        if (m.slot < 0)
            driver.frames(1);
        else
            EXPECT_EQ(driver.place(m.slot, m.x, m.y), "placed");
        driver.frames(2);
        return true;
    }

    // Lays a square on tile (x, y) as a placed block leaves it, to set up a board quickly.
    void fill(int x, int y) {
        WorldTile& tile = *driver.board()->tileMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        tile.IsEmpty = false;
        tile.toggleTileObject(true);
    }

    // Every shown text label as `NAME: text`, one a line.
    std::string labels() const {
        std::string out;
        for (auto& l : driver.labelLines()) out += l + "\n";
        return out;
    }
    // Whether a label on the object called `name` is shown.
    bool labelShown(const std::string& name) const {
        for (auto& l : driver.labelLines())
            if (l.starts_with(name + ":")) return true;
        return false;
    }
    // What the player sees of the game: the board, the tray with its playable marks, the score.
    std::string seen() const {
        std::string out;
        for (auto& l : driver.boardLines()) out += l + "\n";
        for (auto& l : driver.trayLines()) out += l + "\n";
        return out + driver.scoreLine();
    }

    // The headless backend the game runs on (a bad cast where the options chose another).
    eng::HeadlessBackend& backend() { return dynamic_cast<eng::HeadlessBackend&>(app.backend()); }

    GameApp app;
    GameDriver driver;

private:
    static AppOptions options(const std::string& dataDir, std::uint64_t seed, double adSeconds) {
        AppOptions o = quietOptions(dataDir);
        o.seed = seed;
        o.adSeconds = adSeconds;
        return o;
    }

    std::string why_;
    bool atHome_ = false;
};

}  // namespace tess::testing
