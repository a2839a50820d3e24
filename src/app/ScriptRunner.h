// Drives the real game from a script, one command a line; each answer ends with "ok" or one
// "error <why>" line, flushed at once, so another program can play over a pipe. The commands
// themselves are ScriptCommands' table.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/GameApp.h"

namespace tess {

class GameDriver;

class ScriptRunner {
public:
    explicit ScriptRunner(AppOptions options);
    ~ScriptRunner();
    // No command comes near this; a longer line is answered with an error and never held whole.
    static constexpr std::size_t kMaxLine = 64 * 1024;
    // Runs every command of `in`; answers the process exit code (0, or 1 when the game
    // could not start).
    int run(std::istream& in, std::ostream& out);
    // One command; the answer lines go to `out`.
    void execute(const std::string& line, std::ostream& out);
    GameApp* app() { return app_.get(); }

private:
    enum class LineRead { Line, TooLong, End };
    // The next line of `in` without its newline, at most kMaxLine bytes of it.
    static LineRead readLine(std::istream& in, std::string& line);
    bool ensureStarted(std::ostream& out);

    AppOptions options_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<GameDriver> driver_;
    bool failed_ = false;
};

}  // namespace tess
