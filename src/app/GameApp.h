// One run of the game: the backend, the engine, the platform services and the scenes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/Backend.h"
#include "engine/services/Services.h"

namespace tess {

struct AppOptions {
    std::string backend = "headless";  // or "sdl"
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string locale;       // device language for this run, e.g. "de_DE"
    std::string date;         // the device's local date fixed for the run, "YYYY-MM-DD"
    double adSeconds = 3.0;   // length of the stand-in video advert
    double frameSeconds = 0;  // > 0: fixed frames on the SDL backend
    bool hiddenWindow = false;
    bool uncappedFrames = false;  // window: no vertical sync and no frame cap (tests)
    bool quietLog = false;
    // Keep what was shown and played for reading back (the script runner's `played`, tests).
    bool recordDrawList = true;
    int width = 540, height = 960;
    // The window fits the display and comes back where it was (a player's window: no --size,
    // no script, not hidden).
    bool fitDisplay = false;
    // window: one of SDL's renderers by name ("software", "opengl"); empty: the one that costs
    // least on this machine.
    std::string renderer;
};

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Creates the backend, checks the assets, and starts loading the start-up scene.
    // Answers false with one line in `error` when the game cannot start.
    bool start(std::string* error);
    bool started() const { return engine_ != nullptr; }
    // One frame; false when the window closed or a bad asset stopped the game.
    bool step();
    const std::string& error() const { return error_; }
    // Whether the start failed for want of a window rather than for its data.
    bool windowFailed() const { return windowFailed_; }
    // Saves of this run that did not reach the disk (0 before start); a second copy of the
    // game that only reads the folder has none.
    int saveFailures() const { return services_.saveStatus ? services_.saveStatus->failures() : 0; }
    // Waits until every save of this run has reached the disk (the kept game and the reminders
    // are written behind the play); a failure is said and counted then.
    void flushSaves();
    // Tries once more the saves that a game's end still waits for (GameKeeper::settle); the
    // run's end does it too.
    void settleSaves();

    eng::Engine& engine() { return *engine_; }
    eng::Backend& backend() { return *backend_; }
    const AppOptions& options() const { return options_; }
    // Whole-screen seconds at the frame length in use.
    double frameSeconds() const;

private:
    AppOptions options_;
    std::unique_ptr<eng::Backend> backend_;
    std::unique_ptr<eng::Engine> engine_;
    eng::Services services_;
    std::string error_;
    bool windowFailed_ = false;
};

}  // namespace tess
