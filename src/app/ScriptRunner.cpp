// Script commands.
#include "app/ScriptRunner.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "app/GameDriver.h"

namespace tess {

ScriptRunner::ScriptRunner(AppOptions options) : options_(std::move(options)) {}
ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::ensureStarted(std::ostream& out) {
    if (app_) return !failed_;
    app_ = std::make_unique<GameApp>(options_);
    std::string why;
    if (!app_->start(&why)) {
        out << "error " << why << '\n';
        failed_ = true;
        return false;
    }
    driver_ = std::make_unique<GameDriver>(*app_);
    return true;
}

int ScriptRunner::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        execute(line, out);
        out.flush();
        if (failed_) return 1;
    }
    return 0;
}

void ScriptRunner::execute(const std::string& raw, std::ostream& out) {
    std::istringstream words(raw);
    std::string cmd;
    if (!(words >> cmd) || cmd[0] == '#') return;
    auto bad = [&](const std::string& why) { out << "error " << why << '\n'; };
    auto number = [&](double& v) { return static_cast<bool>(words >> v) && std::isfinite(v); };
    auto integer = [&](long long& v) { return static_cast<bool>(words >> v); };

    // Set-up, before the first frame.
    if (cmd == "seed" || cmd == "data-dir" || cmd == "locale" || cmd == "ad-seconds") {
        if (app_) return bad(cmd + " must come before the first frame");
        if (cmd == "seed") {
            long long s;
            if (!integer(s) || s < 0) return bad("seed needs a whole number");
            options_.seed = static_cast<std::uint64_t>(s);
        } else if (cmd == "ad-seconds") {
            double s;
            if (!number(s) || s < 0) return bad("ad-seconds needs a number of seconds");
            options_.adSeconds = s;
        } else {
            std::string v;
            if (!(words >> v)) return bad(cmd + " needs a value");
            (cmd == "data-dir" ? options_.dataDir : options_.locale) = v;
        }
        out << "ok\n";
        return;
    }
    static const char* known[] = {"frames", "seconds", "press",  "move",  "release", "place",  "tap",
                                  "board",  "tray",    "score",  "state", "labels",  "played", "screenshot"};
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || cmd == k;
    if (!isKnown) return bad("unknown command '" + cmd + "'");
    if (!ensureStarted(out)) return;
    GameDriver& d = *driver_;

    if (cmd == "frames" || cmd == "seconds") {
        double n;
        if (!number(n) || n < 0) return bad(cmd + " needs a non-negative number");
        long long count = cmd == "frames" ? static_cast<long long>(n) : std::llround(n / app_->frameSeconds());
        if (count > 10'000'000) return bad("too many frames at once");
        d.frames(static_cast<int>(count));
    } else if (cmd == "press" || cmd == "move") {
        double x, y;
        if (!number(x) || !number(y)) return bad(cmd + " needs X Y in world units");
        eng::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        cmd == "press" ? d.press(p) : d.move(p);
    } else if (cmd == "release") {
        d.release();
    } else if (cmd == "place") {
        long long slot, x, y;
        if (!integer(slot) || !integer(x) || !integer(y)) return bad("place needs SLOT X Y");
        out << d.place(static_cast<int>(slot), static_cast<int>(x), static_cast<int>(y)) << '\n';
    } else if (cmd == "tap") {
        std::string name;
        if (!(words >> name)) return bad("tap needs a control name");
        long long entry = -1;
        bool hasEntry = static_cast<bool>(words >> entry);
        const std::string item = "Item " + std::to_string(entry);
        // A drop-down already open shows its entries: tapping it again would close it.
        bool alreadyOpen = hasEntry && d.controlShown(item);
        if (!alreadyOpen && !d.tap(name)) return bad("no shown control named " + name);
        if (hasEntry && !d.tap(item))
            return bad(name + " has no entry " + std::to_string(entry));
    } else if (cmd == "board") {
        for (auto& l : d.boardLines()) out << l << '\n';
    } else if (cmd == "tray") {
        for (auto& l : d.trayLines()) out << l << '\n';
    } else if (cmd == "score") {
        out << d.scoreLine() << '\n';
    } else if (cmd == "state") {
        out << d.stateLine() << '\n';
    } else if (cmd == "labels") {
        for (auto& l : d.labelLines()) out << l << '\n';
    } else if (cmd == "played") {
        std::string line = "played";
        for (auto& s : app_->backend().recording().takePlayed()) line += ' ' + s;
        out << line << '\n';
    } else if (cmd == "screenshot") {
        std::string file;
        if (!(words >> file)) return bad("screenshot needs a file name");
        if (!app_->backend().screenshot(file)) return bad("this backend cannot write screenshots");
    }
    out << "ok\n";
}

}  // namespace tess
