// Script commands: one table of names, arguments, help lines and handlers.
#include "app/ScriptRunner.h"

#include <array>
#include <iostream>
#include <sstream>

#include "app/GameDriver.h"
#include "app/ScriptArgs.h"

namespace tess {
namespace {
// The most frames one command may run: about two days of play at 60 frames a second.
constexpr long long kMaxFrames = 10'000'000;
// World points further out than this are nowhere near the screen (it spans about 19 units).
constexpr double kMaxWorld = 1000;
// Tiles further off the board than this are nowhere near the screen either.
constexpr long long kMaxTile = 100;

}  // namespace

// execute() searches this table and helpText() prints it, so a new command needs a row here, a
// handler declared in the class and a larger array size; a size left too large would add rows with
// empty names. It is static because the span handed out still points into it after the call
// returns. The null handler marks help, which execute() answers itself without starting the game.
std::span<const ScriptRunner::Command> ScriptRunner::commands() {
    using R = ScriptRunner;
    static constexpr std::array<R::Command, 20> kCommands{{
        {"seed", "N", "random seed of the run (set-up, before the first frame)", true, &R::seed},
        {"data-dir", "DIR", "folder for saved progress, the rest of the line (set-up)", true, &R::dataDir},
        {"locale", "xx_YY", "device language of the run (set-up)", true, &R::locale},
        {"ad-seconds", "S", "how long the stand-in video advert runs (set-up)", true, &R::adSeconds},
        {"frames", "N", "advance the game by N frames of 1/60 s", false, &R::frames},
        {"seconds", "S", "advance the game by S seconds of frames", false, &R::seconds},
        {"press", "X Y", "the primary pointer goes down at a world point, then one frame", false, &R::press},
        {"move", "X Y", "the pointer moves to a world point, then one frame", false, &R::move},
        {"release", "", "the pointer goes up where it is, then one frame", false, &R::release},
        {"back", "", "the back key (Escape), then one frame", false, &R::back},
        {"place", "SLOT X Y",
         "drag the tray block of SLOT so that its origin (the centre of the top-left cell of its bounding box) "
         "is over the centre of tile (X, Y), on the board or off it, and let go: placed, returned or no-block",
         false, &R::place},
        {"tap", "NAME [N]", "click the shown control NAME (a drop-down: choose its entry N)", false, &R::tap},
        {"board", "", "the board dump, as the diagnostic dump", false, &R::board},
        {"tray", "", "one line per tray block: SLOT KIND CLICKABLE DX,DY ...", false, &R::tray},
        {"score", "", "score S high H", false, &R::score},
        {"state", "", "state STATE page PAGE and the flags as name=0|1", false, &R::state},
        {"labels", "", "each shown text label: NAME: text", false, &R::labels},
        {"played", "", "the sounds played since the last played, in order", false, &R::played},
        {"screenshot", "FILE", "the current frame as PNG, the rest of the line (a backend that draws)", false,
         &R::screenshot},
        {"help", "", "these lines", false, nullptr},
    }};
    return kCommands;
}

std::string ScriptRunner::helpText() {
    std::string out;
    for (const Command& c : commands()) {
        std::string head(c.name);
        if (!c.args.empty()) head += " " + std::string(c.args);
        // Pads the name and arguments to 18 columns: "seed N" has 6 characters and gets 12 spaces.
        // A head of 18 or more gets one space, and the test also keeps the unsigned subtraction
        // from wrapping round.
        out += head + std::string(head.size() < 18 ? 18 - head.size() : 1, ' ') + std::string(c.help) + '\n';
    }
    return out;
}

ScriptRunner::ScriptRunner(AppOptions options) : options_(std::move(options)) {}
// Defined here because the header only declares GameDriver, and unique_ptr needs the complete type
// to delete it. driver_ is declared after app_ and so goes first, while the game it refers to
// still exists.
ScriptRunner::~ScriptRunner() = default;

// Builds the game on first need, from options_ as the set-up commands left them. A failed start
// leaves app_ set as well, so a later call answers false through failed_ and neither tries again
// nor prints the error twice.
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
        // Only a failed start ends the script early. A command that answers with an error does not
        // stop it, and the exit code stays 0.
        if (failed_) return 1;
    }
    return 0;
}

void ScriptRunner::execute(const std::string& raw, std::ostream& out) {
    std::string_view line(raw);
    std::size_t start = line.find_first_not_of(" \t\r");
    // Blank lines and # lines get no answer at all, so a program on the other end of the pipe must
    // not wait for an "ok" after one. Counting \r as blank lets scripts with Windows line ends
    // run.
    if (start == std::string_view::npos || line[start] == '#') return;
    line.remove_prefix(start);
    std::size_t end = line.find_first_of(" \t\r");
    std::string_view name = line.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view{} : line.substr(end);

    const Command* command = nullptr;
    for (const Command& c : commands())
        if (c.name == name) command = &c;
    if (!command) {
        out << "error unknown command '" << name << "' (help lists them)\n";
        return;
    }
    ScriptArgs args(name, rest);
    if (!command->run) {
        if (args.done()) out << helpText();
    } else if (command->setUp) {
        // The test is whether the game has been built, not whether a frame has run: "frames 0", or
        // a play command with a bad argument, already closes the set-up.
        if (app_)
            args.fail(std::string(name) + " must come before the first frame");
        else
            (this->*command->run)(args, out);
    } else {
        // ensureStarted() has written the error line itself, so returning here avoids a second
        // closing line. Past this point the handlers use app_ and driver_ without checking them.
        if (!ensureStarted(out)) return;
        (this->*command->run)(args, out);
        // The saves of an answered command are on the disk: a program that kills the game after
        // the answer finds the game as the answer left it.
        app_->flushSaves();
    }
    if (args.ok())
        out << "ok\n";
    else
        out << "error " << args.error() << '\n';
}

// ---- set-up ----

void ScriptRunner::seed(ScriptArgs& a, std::ostream&) {
    auto s = a.unsignedInteger("the seed");
    // The option changes only when the whole line was good: "seed 5 6" is an error and leaves the
    // old seed.
    if (a.done()) options_.seed = *s;
}

void ScriptRunner::dataDir(ScriptArgs& a, std::ostream&) {
    // No done() is needed, as rest() takes everything to the end of the line; a folder name may
    // therefore contain spaces.
    if (auto dir = a.rest("a folder")) options_.dataDir = *dir;
}

void ScriptRunner::locale(ScriptArgs& a, std::ostream&) {
    auto l = a.word("a language such as de_DE");
    if (a.done()) options_.locale = *l;
}

void ScriptRunner::adSeconds(ScriptArgs& a, std::ostream&) {
    auto s = a.number("the seconds", 0, 3600);
    if (a.done()) options_.adSeconds = *s;
}

// ---- play ----

void ScriptRunner::frames(ScriptArgs& a, std::ostream&) {
    auto n = a.integer("the number of frames", 0, kMaxFrames);
    // The cast cannot overflow, since kMaxFrames bounds the value well inside an int.
    if (a.done()) driver_->frames(static_cast<int>(*n));
}

void ScriptRunner::seconds(ScriptArgs& a, std::ostream&) {
    const double frame = app_->frameSeconds();
    auto s = a.number("the seconds", 0, static_cast<double>(kMaxFrames) * frame);
    // Rounds to the nearest whole frame, so that a quotient just under a whole number does not
    // lose one. With frames of 1/60 s, 0.5 becomes 30 frames and 0.01 (0.6 of a frame) becomes 1.
    if (a.done()) driver_->frames(static_cast<int>(std::llround(*s / frame)));
}

void ScriptRunner::press(ScriptArgs& a, std::ostream&) {
    auto x = a.number("X", -kMaxWorld, kMaxWorld);
    auto y = a.number("Y", -kMaxWorld, kMaxWorld);
    // Both numbers are read before the one test: when X is bad, reading Y does nothing and the
    // error about X stands.
    if (a.done()) driver_->press({static_cast<float>(*x), static_cast<float>(*y)});
}

void ScriptRunner::move(ScriptArgs& a, std::ostream&) {
    auto x = a.number("X", -kMaxWorld, kMaxWorld);
    auto y = a.number("Y", -kMaxWorld, kMaxWorld);
    if (a.done()) driver_->move({static_cast<float>(*x), static_cast<float>(*y)});
}

void ScriptRunner::release(ScriptArgs& a, std::ostream&) {
    if (a.done()) driver_->release();
}

void ScriptRunner::back(ScriptArgs& a, std::ostream&) {
    if (a.done()) driver_->back();
}

void ScriptRunner::place(ScriptArgs& a, std::ostream& out) {
    auto slot = a.integer("SLOT", 0, 2);
    auto x = a.integer("X", -kMaxTile, kMaxTile);
    auto y = a.integer("Y", -kMaxTile, kMaxTile);
    // "returned" and "no-block" are answers, not errors, so "ok" still follows them; a script has
    // to read this line to learn whether the block landed.
    if (a.done()) out << driver_->place(static_cast<int>(*slot), static_cast<int>(*x), static_cast<int>(*y)) << '\n';
}

void ScriptRunner::tap(ScriptArgs& a, std::ostream&) {
    auto name = a.word("a control name");
    std::optional<long long> entry;
    // hasMore() is asked first because integer() would record a missing entry as an error, and a
    // plain "tap NAME" is valid.
    if (a.ok() && a.hasMore()) entry = a.integer("the entry", 0, 999);
    if (!a.done()) return;
    // Entries are found as controls named by their number: "tap NAME 3" looks for "Item 3".
    const std::string item = entry ? "Item " + std::to_string(*entry) : "";
    // A drop-down already open shows its entries: tapping it again would close it.
    bool alreadyOpen = entry && driver_->controlShown(item);
    // Asked before tapping, because tap() answers false both for held input and for a control that
    // is not shown, and the two need different messages.
    if (app_->engine().inputBlocked())
        return a.fail(*name + " cannot be tapped now: an advert or a screen change holds the input");
    if (!alreadyOpen && !driver_->tap(*name)) return a.fail("no shown control named " + *name);
    // By now the list is open, either from before or through the tap above, so the entry can be
    // tapped like any other control.
    if (entry && !driver_->tap(item)) a.fail(*name + " has no entry " + std::to_string(*entry));
}

// ---- read-outs ----

void ScriptRunner::board(ScriptArgs& a, std::ostream& out) {
    if (a.done())
        for (auto& l : driver_->boardLines()) out << l << '\n';
}

void ScriptRunner::tray(ScriptArgs& a, std::ostream& out) {
    if (a.done())
        for (auto& l : driver_->trayLines()) out << l << '\n';
}

void ScriptRunner::score(ScriptArgs& a, std::ostream& out) {
    if (a.done()) out << driver_->scoreLine() << '\n';
}

void ScriptRunner::state(ScriptArgs& a, std::ostream& out) {
    if (a.done()) out << driver_->stateLine() << '\n';
}

void ScriptRunner::labels(ScriptArgs& a, std::ostream& out) {
    if (a.done())
        for (auto& l : driver_->labelLines()) out << l << '\n';
}

void ScriptRunner::played(ScriptArgs& a, std::ostream& out) {
    // Checked before takePlayed(), so that a mistyped line does not use up the sounds that the
    // next "played" should report.
    if (!a.done()) return;
    std::string line = "played";
    for (auto& s : app_->backend().recording().takePlayed()) line += ' ' + s;
    out << line << '\n';
}

void ScriptRunner::screenshot(ScriptArgs& a, std::ostream&) {
    auto file = a.rest("a file name");
    // The ok() test keeps a missing file name from reaching the backend, since `file` is then
    // empty.
    if (a.ok() && !app_->backend().screenshot(*file)) a.fail("this backend cannot write screenshots");
}

}  // namespace tess
