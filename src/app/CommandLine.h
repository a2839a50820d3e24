// The command line of tessarine, read into a plain record; main() only acts on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"

namespace tess {

// What one run of the executable does.
struct CommandLine {
    AppOptions app;          // backend already chosen: "sdl" or "headless"
    std::string script;      // --script FILE, "-" for standard input
    std::string screenshot;  // --screenshot FILE
    bool autoplay = false;
    bool quitWhenHome = false;
    bool seedGiven = false;  // a window run without one takes its seed from the clock
    long long games = 1;     // --games, for --autoplay
    std::string level = "fast";  // --level, for --autoplay: fast or coach
    long long frames = -1;   // --frames; -1 runs until the window closes
};

struct ParsedCommandLine {
    std::optional<CommandLine> run;  // empty: nothing to play
    // When there is nothing to play: 0 after --help or --version (`text` for standard output),
    // 2 for a bad command line (`text` is one line for standard error).
    int exitCode = 0;
    std::string text;
};

// Reads the arguments after the program's name. Every value is checked whole: a number that
// does not fit, is not finite, is negative where that means nothing, or has anything after it
// is refused with one line naming the option, never converted on a guess.
ParsedCommandLine parseOptions(const std::vector<std::string>& args);

// The version the build was made from.
const char* version();

}  // namespace tess
