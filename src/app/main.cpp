// tessarine: the game in a window, or headless for scripts and the built-in player.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <string.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HostLoop.h"
#include "app/ScriptRunner.h"
#include "app/StopSignal.h"
#include "backends/Backends.h"
#include "engine/core/StartupTrace.h"

namespace {

int runScript(const tess::CommandLine& cl, const tess::AppOptions& options) {
    tess::ScriptRunner runner(options);
    if (cl.script == "-") {
        // Read through a stream that a stop ends, though no line comes.
        tess::StopSignal::Input input(0);
        std::istream in(&input);
        return runner.run(in, std::cout);
    }
    std::ifstream in(cl.script);
    if (!in) {
        std::fprintf(stderr, "tessarine: cannot read script %s\n", cl.script.c_str());
        return 2;
    }
    return runner.run(in, std::cout);
}

int runGame(const tess::CommandLine& cl, tess::AppOptions options, bool window) {
    if (cl.autoplay) {
        options.quietLog = true;
        options.recordDrawList = false;
    }
    tess::GameApp app(options);
    tess::HostLoop host(cl, app, std::cout);
    std::string why;
    if (!host.start(&why)) {
        if (window && app.windowFailed())
            std::fprintf(
                stderr, "tessarine: no window (%s); play headless instead: tessarine --headless --autoplay --games 1\n",
                why.c_str());
        else
            std::fprintf(stderr, "tessarine: %s\n", why.c_str());
        return 1;
    }
    // A stop asked by a signal ends the run between two steps; finish() saves.
    while (!tess::StopSignal::received() && host.step()) {}
    return host.finish();
}

}  // namespace

int main(int argc, char** argv) {
    eng::traceStartup("main");
    tess::ParsedCommandLine parsed = tess::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.run) {
        std::fputs(parsed.text.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        if (parsed.exitCode != 0) std::fputc('\n', stderr);
        return parsed.exitCode;
    }
    tess::CommandLine& cl = *parsed.run;
    tess::AppOptions& options = cl.app;
    std::optional<eng::BackendKind> kind = eng::backendKindNamed(options.backend);
    if (!kind) {
        std::fprintf(stderr, "tessarine: unknown backend %s: %s\n", options.backend.c_str(), eng::backendChoices().c_str());
        return 2;
    }
    const bool window = eng::backendShowsWindow(*kind);
    if (window && !cl.seedGiven && cl.script.empty()) options.seed = static_cast<std::uint64_t>(std::time(nullptr));
    if (window && !cl.script.empty()) options.frameSeconds = 1.0 / 60.0;
    // A played window keeps no record of its frames and sounds: nobody reads them back.
    if (window && cl.script.empty()) options.recordDrawList = false;

    tess::StopSignal::install();
    const int status = cl.script.empty() ? runGame(cl, options, window) : runScript(cl, options);
    // Everything is saved and closed by now: the status says the run was stopped, as a shell
    // expects of a program that a signal ended.
    if (const int sig = tess::StopSignal::received()) {
        std::fprintf(stderr, "tessarine: stopped by SIG%s\n", sigabbrev_np(sig));
        return 128 + sig;
    }
    return status;
}
