// The run shared by every host: start, steps, and the end's status.
#include "app/HostLoop.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/StartupTrace.h"

namespace tess {

HostLoop::HostLoop(const CommandLine& cl, GameApp& app, std::ostream& out)
    : cl_(cl), out_(out), app_(app), driver_(app) {}

bool HostLoop::start(std::string* why) {
    if (!app_.start(why)) return false;
    if (cl_.autoplay) {
        player_ = std::make_unique<AutoPlayer>(
            app_, AutoPlayer::levelNamed(cl_.level).value_or(AutoPlayer::Level::Fast));
        player_->start(static_cast<int>(std::max<long long>(cl_.games, 1)), out_);
    }
    return true;
}

bool HostLoop::step() {
    if (player_) {
        if (player_->step()) return true;
        played_ = !player_->failed();
        return false;
    }
    if (cl_.frames >= 0 && frames_ >= cl_.frames) return false;
    if (!app_.step()) return false;
    ++frames_;
    if (cl_.quitWhenHome && driver_.controlShown("PlayButton")) {
        eng::traceStartup("home screen takes input");
        return false;
    }
    return true;
}

int HostLoop::finish() {
    if (cl_.autoplay) {
        app_.flushSaves();
        if (!app_.error().empty()) std::fprintf(stderr, "tessarine: %s\n", app_.error().c_str());
        // Each failed save already said why on stderr; the status tells a calling script.
        return played_ && app_.error().empty() && app_.saveFailures() == 0 ? 0 : 1;
    }
    eng::traceStartup("loop left");
    app_.flushSaves();
    if (!cl_.screenshot.empty() && !app_.backend().screenshot(cl_.screenshot)) {
        std::fprintf(stderr, "tessarine: could not write %s\n", cl_.screenshot.c_str());
        return 1;
    }
    if (!app_.error().empty()) {
        std::fprintf(stderr, "tessarine: %s\n", app_.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace tess
