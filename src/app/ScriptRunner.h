// Drives the real game from a script, one command a line; each answer ends with "ok" or one
// "error <why>" line, flushed at once, so another program can play over a pipe.
#pragma once

#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/GameApp.h"

namespace tess {

class GameDriver;
class ScriptArgs;

class ScriptRunner {
public:
    // One script command: how it is written, what it does, and who carries it out. The table
    // of them is the only list of commands there is (the help text is read from it too).
    struct Command {
        std::string_view name;
        std::string_view args;  // as written after the name, e.g. "SLOT X Y"
        std::string_view help;
        bool setUp;  // only before the first frame
        // Reads its arguments from `args` (which records the first bad one) and answers on
        // `out`; the runner writes the closing "ok" or "error <why>".
        void (ScriptRunner::*run)(ScriptArgs& args, std::ostream& out);
    };
    static std::span<const Command> commands();
    // One line per command, "name args  help", for --help and the README.
    static std::string helpText();

    explicit ScriptRunner(AppOptions options);
    ~ScriptRunner();
    // Runs every command of `in`; answers the process exit code (0, or 1 when the game
    // could not start).
    int run(std::istream& in, std::ostream& out);
    // One command; the answer lines go to `out`.
    void execute(const std::string& line, std::ostream& out);
    GameApp* app() { return app_.get(); }

private:
    bool ensureStarted(std::ostream& out);
    void seed(ScriptArgs& a, std::ostream& out);
    void dataDir(ScriptArgs& a, std::ostream& out);
    void locale(ScriptArgs& a, std::ostream& out);
    void adSeconds(ScriptArgs& a, std::ostream& out);
    void frames(ScriptArgs& a, std::ostream& out);
    void seconds(ScriptArgs& a, std::ostream& out);
    void press(ScriptArgs& a, std::ostream& out);
    void move(ScriptArgs& a, std::ostream& out);
    void release(ScriptArgs& a, std::ostream& out);
    void back(ScriptArgs& a, std::ostream& out);
    void place(ScriptArgs& a, std::ostream& out);
    void tap(ScriptArgs& a, std::ostream& out);
    void board(ScriptArgs& a, std::ostream& out);
    void tray(ScriptArgs& a, std::ostream& out);
    void score(ScriptArgs& a, std::ostream& out);
    void state(ScriptArgs& a, std::ostream& out);
    void labels(ScriptArgs& a, std::ostream& out);
    void played(ScriptArgs& a, std::ostream& out);
    void screenshot(ScriptArgs& a, std::ostream& out);

    AppOptions options_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<GameDriver> driver_;
    bool failed_ = false;
};

}  // namespace tess
