// tessarine: the game in a window, or headless for scripts and the built-in player.
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "app/ScriptRunner.h"
#include "backends/Backends.h"

namespace {

void usage() {
    std::puts(
        "usage: tessarine [--headless | --backend sdl|headless] [options]\n"
        "  --script FILE|-      run script commands (see DESIGN.md), '-' reads standard input\n"
        "  --autoplay           let the built-in player play (--games N, default 1)\n"
        "  --games N            games for --autoplay\n"
        "  --seed S             random seed (default 1; a window run picks one from the clock)\n"
        "  --data-dir DIR       folder for saved progress\n"
        "  --locale xx_YY       device language for this run\n"
        "  --ad-seconds S       length of the stand-in video advert (default 3, 0 with --autoplay)\n"
        "  --frames N           run N frames and stop (with --screenshot FILE: write the last one)\n"
        "  --size WxH           window size (default 540x960)\n"
        "  --quit-when-home     stop as soon as the home screen takes input (start-up timing)");
}

bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    tess::AppOptions options;
    options.backend = "";
    std::string script, screenshot;
    bool autoplay = false, adGiven = false, seedGiven = false, quitWhenHome = false;
    long long games = 1, frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](double& v) {
            if (i + 1 >= argc || !parseNumber(argv[i + 1], v)) {
                std::fprintf(stderr, "tessarine: %s needs a number\n", a.c_str());
                std::exit(2);
            }
            ++i;
        };
        auto text = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tessarine: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        double v = 0;
        if (a == "--headless") options.backend = "headless";
        else if (a == "--backend") options.backend = text();
        else if (a == "--script") script = text();
        else if (a == "--autoplay") autoplay = true;
        else if (a == "--games") { value(v); games = static_cast<long long>(v); }
        else if (a == "--seed") { value(v); options.seed = static_cast<std::uint64_t>(v); seedGiven = true; }
        else if (a == "--data-dir") options.dataDir = text();
        else if (a == "--locale") options.locale = text();
        else if (a == "--ad-seconds") { value(v); options.adSeconds = v; adGiven = true; }
        else if (a == "--frames") { value(v); frames = static_cast<long long>(v); }
        else if (a == "--screenshot") screenshot = text();
        else if (a == "--quit-when-home") quitWhenHome = true;
        else if (a == "--size") {
            std::string s = text();
            if (std::sscanf(s.c_str(), "%dx%d", &options.width, &options.height) != 2) {
                std::fprintf(stderr, "tessarine: --size needs WxH\n");
                return 2;
            }
        } else if (a == "--help" || a == "-h") { usage(); return 0; }
        else {
            std::fprintf(stderr, "tessarine: unknown option %s (try --help)\n", a.c_str());
            return 2;
        }
    }
    bool windowless = !script.empty() || autoplay;
    if (options.backend.empty()) options.backend = windowless ? "headless" : "sdl";
    std::optional<eng::BackendKind> kind = eng::backendKindNamed(options.backend);
    if (!kind) {
        std::fprintf(stderr, "tessarine: unknown backend %s (sdl or headless)\n", options.backend.c_str());
        return 2;
    }
    const bool window = *kind == eng::BackendKind::Sdl;
    if (window && !seedGiven && script.empty()) options.seed = static_cast<std::uint64_t>(std::time(nullptr));
    if (window && !script.empty()) options.frameSeconds = 1.0 / 60.0;
    // A played window keeps no record of its frames and sounds: nobody reads them back.
    if (window && script.empty()) options.recordDrawList = false;

    if (!script.empty()) {
        tess::ScriptRunner runner(options);
        if (script == "-") return runner.run(std::cin, std::cout);
        std::ifstream in(script);
        if (!in) {
            std::fprintf(stderr, "tessarine: cannot read script %s\n", script.c_str());
            return 2;
        }
        return runner.run(in, std::cout);
    }

    if (autoplay && !adGiven) options.adSeconds = 0;
    if (autoplay) {
        options.quietLog = true;
        options.recordDrawList = false;
    }
    tess::GameApp app(options);
    std::string why;
    if (!app.start(&why)) {
        if (window)
            std::fprintf(stderr, "tessarine: no window (%s); play headless instead: tessarine --headless --autoplay --games 1\n",
                         why.c_str());
        else
            std::fprintf(stderr, "tessarine: %s\n", why.c_str());
        return 1;
    }
    if (autoplay) {
        tess::AutoPlayer player(app);
        bool ok = player.run(static_cast<int>(games), std::cout);
        if (!app.error().empty()) std::fprintf(stderr, "tessarine: %s\n", app.error().c_str());
        // Each failed save already said why on stderr; the status tells a calling script.
        return ok && app.error().empty() && app.saveFailures() == 0 ? 0 : 1;
    }
    long long n = 0;
    tess::GameDriver home(app);
    while ((frames < 0 || n < frames) && app.step()) {
        ++n;
        if (quitWhenHome && home.controlShown("PlayButton")) break;
    }
    if (!screenshot.empty() && !app.backend().screenshot(screenshot)) {
        std::fprintf(stderr, "tessarine: could not write %s\n", screenshot.c_str());
        return 1;
    }
    if (!app.error().empty()) {
        std::fprintf(stderr, "tessarine: %s\n", app.error().c_str());
        return 1;
    }
    return 0;
}
