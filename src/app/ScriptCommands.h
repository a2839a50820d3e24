// The script commands in one table: name, arguments, help line, when they may run and who
// carries them out. The native runner and the page's queries both look commands up here.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace tess {

struct AppOptions;
class GameApp;
class GameDriver;
class ScriptArgs;

class ScriptCommands {
public:
    enum class Kind {
        SetUp,   // changes the run's options, before the first frame
        Info,    // needs no game: answers before the first frame or after it
        Act,     // moves the game on, or writes outside it (a screenshot)
        Report,  // answers from the game as it stands, changing nothing: the page asks these too
    };
    // What a command works on: the options before the first frame, the game after it.
    struct Context {
        AppOptions* options = nullptr;
        GameApp* app = nullptr;
        GameDriver* driver = nullptr;
    };
    struct Command {
        std::string_view name;
        std::string_view args;  // as written after the name, e.g. "SLOT X Y"
        std::string_view help;
        Kind kind;
        // Reads its arguments from `args` (which records the first bad one) and answers on
        // `out`; the caller writes the closing "ok" or "error <why>".
        void (*run)(Context& context, ScriptArgs& args, std::ostream& out);
    };

    static std::span<const Command> all();
    static const Command* find(std::string_view name);
    // One line per command, "name args  help", for --help and the README.
    static std::string helpText();
    // A line's command name and the rest of it; false for a blank line or a "#" comment.
    static bool split(std::string_view line, std::string_view& name, std::string_view& rest);
};

}  // namespace tess
