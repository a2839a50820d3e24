// Script commands: one table of names, arguments, help lines and handlers.
#include "app/ScriptCommands.h"

#include <array>
#include <cmath>
#include <optional>
#include <ostream>

#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "app/ScriptArgs.h"
#include "app/ScriptSettings.h"
#include "engine/Engine.h"
#include "engine/core/LocalDate.h"
#include "game/access/KeyPlay.h"
#include "game/board/GameController.h"
#include "game/blocks/BlockShapes.h"
#include "game/coach/Coach.h"
#include "game/coach/CoachReview.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/progress/ProgressKeeper.h"

namespace tess {
namespace {

using Context = ScriptCommands::Context;

// The most frames one command may run: about two days of play at 60 frames a second.
constexpr long long kMaxFrames = 10'000'000;
// World points further out than this are nowhere near the screen (it spans about 19 units).
constexpr double kMaxWorld = 1000;
// Tiles further off the board than this are nowhere near the screen either.
constexpr long long kMaxTile = 100;

// ---- set-up ----

void seed(Context& c, ScriptArgs& a, std::ostream&) {
    auto s = a.unsignedInteger("the seed");
    if (a.done()) c.options->seed = *s;
}

void dataDir(Context& c, ScriptArgs& a, std::ostream&) {
    if (auto dir = a.rest("a folder")) c.options->dataDir = *dir;
}

void locale(Context& c, ScriptArgs& a, std::ostream&) {
    auto l = a.word("a language such as de_DE");
    if (a.done()) c.options->locale = *l;
}

void date(Context& c, ScriptArgs& a, std::ostream&) {
    auto d = a.word("a date such as 2026-03-14");
    if (!a.done()) return;
    if (!eng::LocalDate::parse(*d)) return a.fail(ScriptArgs::excerpt(*d) + " is not a date YYYY-MM-DD from 1970 on");
    c.options->date = *d;
}

void adSeconds(Context& c, ScriptArgs& a, std::ostream&) {
    auto s = a.number("the seconds", 0, 3600);
    if (a.done()) c.options->adSeconds = *s;
}

// ---- play ----

void frames(Context& c, ScriptArgs& a, std::ostream&) {
    auto n = a.integer("the number of frames", 0, kMaxFrames);
    if (a.done()) c.driver->frames(static_cast<int>(*n));
}

void seconds(Context& c, ScriptArgs& a, std::ostream&) {
    const double frame = c.app->frameSeconds();
    auto s = a.number("the seconds", 0, static_cast<double>(kMaxFrames) * frame);
    if (a.done()) c.driver->frames(static_cast<int>(std::llround(*s / frame)));
}

void press(Context& c, ScriptArgs& a, std::ostream&) {
    auto x = a.number("X", -kMaxWorld, kMaxWorld);
    auto y = a.number("Y", -kMaxWorld, kMaxWorld);
    if (a.done()) c.driver->press({static_cast<float>(*x), static_cast<float>(*y)});
}

void move(Context& c, ScriptArgs& a, std::ostream&) {
    auto x = a.number("X", -kMaxWorld, kMaxWorld);
    auto y = a.number("Y", -kMaxWorld, kMaxWorld);
    if (a.done()) c.driver->move({static_cast<float>(*x), static_cast<float>(*y)});
}

void release(Context& c, ScriptArgs& a, std::ostream&) {
    if (a.done()) c.driver->release();
}

void back(Context& c, ScriptArgs& a, std::ostream&) {
    if (a.done()) c.driver->back();
}

void key(Context& c, ScriptArgs& a, std::ostream&) {
    auto name = a.word("a key: 1, 2, 3, tab, shift+tab, left, right, up, down, return, space, escape, backspace, b");
    if (!a.done()) return;
    std::string_view n = *name;
    eng::KeyPress press;
    press.shift = n.starts_with("shift+");
    if (press.shift) n.remove_prefix(6);
    if (!eng::keyNamed(n, press.key)) return a.fail("no key named " + ScriptArgs::excerpt(*name));
    c.driver->key(press);
}

void pad(Context& c, ScriptArgs& a, std::ostream&) {
    auto name = a.word("a pad button: a, b, x, y, start, back, dpup, dpdown, dpleft, dpright, leftshoulder, rightshoulder");
    if (!a.done()) return;
    eng::PadButton button{};
    if (!eng::padButtonNamed(*name, button)) return a.fail("no pad button named " + ScriptArgs::excerpt(*name));
    c.driver->pad(button);
}

void place(Context& c, ScriptArgs& a, std::ostream& out) {
    auto slot = a.integer("SLOT", 0, 2);
    auto x = a.integer("X", -kMaxTile, kMaxTile);
    auto y = a.integer("Y", -kMaxTile, kMaxTile);
    if (a.done()) out << c.driver->place(static_cast<int>(*slot), static_cast<int>(*x), static_cast<int>(*y)) << '\n';
}

void tap(Context& c, ScriptArgs& a, std::ostream&) {
    auto name = a.word("a control name");
    std::optional<long long> entry;
    if (a.ok() && a.hasMore()) entry = a.integer("the entry", 0, 999);
    if (!a.done()) return;
    const std::string item = entry ? "Item " + std::to_string(*entry) : "";
    // A drop-down already open shows its entries: tapping it again would close it.
    bool alreadyOpen = entry && c.driver->controlShown(item);
    if (c.app->engine().inputBlocked())
        return a.fail(ScriptArgs::excerpt(*name) + " cannot be tapped now: an advert or a screen change holds the input");
    if (!alreadyOpen && !c.driver->tap(*name)) return a.fail("no shown control named " + ScriptArgs::excerpt(*name));
    if (entry && !c.driver->tap(item)) a.fail(ScriptArgs::excerpt(*name) + " has no entry " + std::to_string(*entry));
}

void screenshot(Context& c, ScriptArgs& a, std::ostream&) {
    auto file = a.rest("a file name");
    if (a.ok() && !c.app->backend().screenshot(*file)) a.fail("this backend cannot write screenshots");
}

// ---- read-outs ----

void lines(std::ostream& out, const std::vector<std::string>& ls) {
    for (const std::string& l : ls) out << l << '\n';
}

void board(Context& c, ScriptArgs& a, std::ostream& out) {
    if (a.done()) lines(out, c.driver->boardLines());
}

void tray(Context& c, ScriptArgs& a, std::ostream& out) {
    if (a.done()) lines(out, c.driver->trayLines());
}

void score(Context& c, ScriptArgs& a, std::ostream& out) {
    if (a.done()) out << c.driver->scoreLine() << '\n';
}

void state(Context& c, ScriptArgs& a, std::ostream& out) {
    if (a.done()) out << c.driver->stateLine() << '\n';
}

void labels(Context& c, ScriptArgs& a, std::ostream& out) {
    if (a.done()) lines(out, c.driver->labelLines());
}

void played(Context& c, ScriptArgs& a, std::ostream& out) {
    if (!a.done()) return;
    std::string line = "played";
    for (auto& s : c.app->backend().recording().takePlayed()) line += ' ' + s;
    out << line << '\n';
}

void vibrations(Context& c, ScriptArgs& a, std::ostream& out) {
    if (!a.done()) return;
    std::string line = "vibrations";
    for (int ms : c.app->backend().recording().takeVibrations()) line += ' ' + std::to_string(ms);
    out << line << '\n';
}

void hint(Context& c, ScriptArgs& a, std::ostream& out) {
    if (!a.done()) return;
    const GameController* gc = c.driver->board();
    const CoachSolver::Move m = gc && !gc->isGameOver ? Coach().hint(*gc) : CoachSolver::Move{};
    if (m.valid())
        out << "hint " << m.slot << ' ' << m.x << ' ' << m.y << '\n';
    else
        out << "hint none\n";
}

void focus(Context&, ScriptArgs& a, std::ostream& out) {
    if (!a.done()) return;
    const KeyPlay* keys = KeyPlay::SharedInstance.get();
    out << "focus " << (keys ? keys->focusLine() : "none") << '\n';
}

void settings(Context&, ScriptArgs& a, std::ostream& out) {
    if (a.done()) lines(out, ScriptSettings::lines());
}

void set(Context&, ScriptArgs& a, std::ostream&) {
    auto name = a.word("a setting's name");
    auto value = a.word("its value");
    if (!a.done()) return;
    if (std::string why = ScriptSettings::set(*name, *value); !why.empty()) a.fail(why);
}

void controls(Context& c, ScriptArgs& a, std::ostream& out) {
    if (a.done()) lines(out, c.driver->controlLines());
}

void said(Context& c, ScriptArgs& a, std::ostream& out) {
    if (a.done()) lines(out, c.app->backend().recording().takeSaid());
}

void review(Context& c, ScriptArgs& a, std::ostream& out) {
    if (!a.done()) return;
    const GameController* gc = c.driver->board();
    BlockShapes shapes;
    if (!shapes.load()) {
        a.fail("the block shapes could not be read: " + shapes.lastError());
        return;
    }
    const Review r = CoachReview::of(gc ? gc->playedMoves() : std::vector<PlayedMove>{}, Coach(), shapes);
    for (const ReviewLine& l : r.lines)
        out << l.number << ' ' << l.played.slot << ' ' << l.played.x << ' ' << l.played.y << ' ' << l.points << ' '
            << l.best.slot << ' ' << l.best.x << ' ' << l.best.y << ' ' << l.verdictWord() << '\n';
    out << r.summary() << '\n';
}

void stats(Context&, ScriptArgs& a, std::ostream& out) {
    if (!a.done()) return;
    GameManagerSingleton* gm = GameManagerSingleton::instance.get();
    const ProgressKeeper* progress = gm ? gm->progress.get() : nullptr;
    if (!progress) return a.fail("the statistics are not loaded yet");
    for (const auto& [name, value] : progress->statistics().named(ProgressKeeper::today()))
        out << name << ' ' << value << '\n';
}

void help(Context&, ScriptArgs& a, std::ostream& out) {
    if (a.done()) out << ScriptCommands::helpText();
}

using K = ScriptCommands::Kind;
// The table's length is its rows': a row added is counted by the compiler.
constexpr auto kCommands = std::to_array<ScriptCommands::Command>({
    {"seed", "N", "random seed of the run (set-up, before the first frame)", K::SetUp, &seed},
    {"data-dir", "DIR", "folder for saved progress, the rest of the line (set-up)", K::SetUp, &dataDir},
    {"locale", "xx_YY", "device language of the run (set-up)", K::SetUp, &locale},
    {"date", "YYYY-MM-DD", "the device's local date for the run (set-up)", K::SetUp, &date},
    {"ad-seconds", "S", "how long the stand-in video advert runs (set-up)", K::SetUp, &adSeconds},
    {"frames", "N", "advance the game by N frames of 1/60 s", K::Act, &frames},
    {"seconds", "S", "advance the game by S seconds of frames", K::Act, &seconds},
    {"press", "X Y", "the primary pointer goes down at a world point, then one frame", K::Act, &press},
    {"move", "X Y", "the pointer moves to a world point, then one frame", K::Act, &move},
    {"release", "", "the pointer goes up where it is, then one frame", K::Act, &release},
    {"back", "", "the phone's back key, then one frame", K::Act, &back},
    {"key", "NAME", "a key pressed and released (shift+tab for Shift+Tab), then one frame", K::Act, &key},
    {"pad", "BUTTON", "a virtual pad's button pressed and released, then one frame", K::Act, &pad},
    {"place", "SLOT X Y",
     "drag the tray block of SLOT so that its origin (the centre of the top-left cell of its bounding box) "
     "is over the centre of tile (X, Y), on the board or off it, and let go: placed, returned or no-block",
     K::Act, &place},
    {"tap", "NAME [N]", "click the shown control NAME (a drop-down: choose its entry N)", K::Act, &tap},
    {"board", "", "the board dump, as the diagnostic dump", K::Report, &board},
    {"tray", "", "one line per tray block: SLOT KIND CLICKABLE DX,DY ...", K::Report, &tray},
    {"score", "", "score S high H", K::Report, &score},
    {"state", "", "state STATE page PAGE and the flags as name=0|1", K::Report, &state},
    {"labels", "", "each shown text label: NAME: text", K::Report, &labels},
    {"played", "", "the sounds played since the last played, in order", K::Report, &played},
    {"said", "", "what was said to a screen reader since the last said, a line each", K::Report, &said},
    {"focus", "", "focus block SLOT X Y fits|blocked, focus control NAME or focus none", K::Report, &focus},
    {"vibrations", "", "the vibrations asked for since the last vibrations, in milliseconds", K::Report,
     &vibrations},
    {"stats", "", "one line per statistic: NAME VALUE", K::Report, &stats},
    {"hint", "", "the coach's next move as hint SLOT X Y, in place's terms, or hint none", K::Report, &hint},
    {"review", "",
     "each move of the game under way or just ended against the coach's: N SLOT X Y POINTS BEST_SLOT BEST_X BEST_Y "
     "VERDICT (best, good or miss-N), then how many matched",
     K::Report, &review},
    {"screenshot", "FILE", "the current frame as PNG, the rest of the line (a backend that draws)", K::Act,
     &screenshot},
    {"controls", "",
     "window W H, then NAME X Y W H per control a tap reaches now: where it takes a press, in window pixels",
     K::Report, &controls},
    {"settings", "", "one line per setting the settings panel shows: NAME VALUE", K::Report, &settings},
    {"set", "NAME VALUE", "set a setting as the panel would (settings names them; theme: system, light, dark or "
     "contrast)", K::Act, &set},
    {"help", "", "these lines", K::Info, &help},
});

}  // namespace

std::span<const ScriptCommands::Command> ScriptCommands::all() { return kCommands; }

const ScriptCommands::Command* ScriptCommands::find(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

std::string ScriptCommands::helpText() {
    std::string out;
    for (const Command& c : kCommands) {
        std::string head(c.name);
        if (!c.args.empty()) head += " " + std::string(c.args);
        out += head + std::string(head.size() < 18 ? 18 - head.size() : 1, ' ') + std::string(c.help) + '\n';
    }
    return out;
}

bool ScriptCommands::split(std::string_view line, std::string_view& name, std::string_view& rest) {
    std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos || line[start] == '#') return false;
    line.remove_prefix(start);
    std::size_t end = line.find_first_of(" \t\r");
    name = line.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : line.substr(end);
    return true;
}

}  // namespace tess
