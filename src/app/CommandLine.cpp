// The command line through CLI11: one table of options, each value checked before it is used.
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <CLI/CLI.hpp>

#include "backends/Backends.h"

#ifndef TESSARINE_VERSION
#define TESSARINE_VERSION "unknown"
#endif

namespace tess {

namespace {

// A seed is a whole number from 0 to 2^64 - 1, in decimal. CLI11 would read "-1" as its
// wrapped value and a number past the top as the top.
const CLI::Validator kSeed(
    [](std::string& s) {
        // An empty string back from a CLI11 validator accepts the value; other text becomes the
        // error.
        std::uint64_t v = 0;
        // from_chars takes no sign or leading blank for an unsigned type and reports a number past
        // the top through ec. It stops at the first character it can't use, so "12x" leaves end
        // short of the last byte and is refused.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc{} && end == s.data() + s.size() && !s.empty()
                   ? std::string()
                   : "Value " + s + " is not a whole number from 0 to 18446744073709551615";
    },
    "", "seed");

// Frames to run: a whole number up to about half a year at 60 frames a second. CLI11 would read
// a number past the top of its type as the top, a run that never ends.
constexpr long long kMaxFrames = 1000000000;
const CLI::Validator kFrames(
    [](std::string& s) {
        long long v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc{} && end == s.data() + s.size() && !s.empty() && v >= 0 && v <= kMaxFrames
                   ? std::string()
                   : "Value " + s + " is not a whole number from 0 to " + std::to_string(kMaxFrames);
    },
    "", "frames");

// Seconds of the stand-in advert: finite (an endless advert would only end in a timeout).
const CLI::Validator kAdSeconds(
    [](std::string& s) {
        double d = 0;
        // The range test alone would let a value of 0 through when the cast has failed, so the
        // cast is asked first.
        return CLI::detail::lexical_cast(s, d) && std::isfinite(d) && d >= 0 && d <= 3600
                   ? std::string()
                   : "Value " + s + " is not a number of seconds from 0 to 3600";
    },
    "", "seconds");

// WxH with whole numbers, as a window can have.
bool parseSize(const std::string& s, int& w, int& h) {
    // The split is at the first x: "540x960x2" gives "540" and "960x2", and the second part fails
    // the digit test.
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto part = [](const std::string& t, int& out) {
        // Five digits are enough for 16384 and keep stoi from overflowing. Signs, blanks and
        // decimal points fail the digit test.
        if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(t);
        return out >= 1 && out <= 16384;
    };
    // w may already be overwritten when h is refused, so a caller must not use either after false.
    return part(s.substr(0, x), w) && part(s.substr(x + 1), h);
}

}  // namespace

const char* version() { return TESSARINE_VERSION; }

ParsedCommandLine parseOptions(const std::vector<std::string>& args) {
    CommandLine c;
    c.app.backend = "";
    bool headless = false;
    std::string size;
    double adSeconds = -1;

    ParsedCommandLine out;
    // A run with no options (the usual start, and the page's) builds no parser: the defaults
    // are the record's own.
    if (!args.empty()) {
        CLI::App cli("Tessarine: fill rows and columns of an 8x8 board with the blocks of the tray.", "tessarine");
        cli.set_version_flag("--version", std::string("tessarine ") + TESSARINE_VERSION);
        cli.get_formatter()->column_width(26);
        cli.footer("The script commands, the control names and the built-in player's output are described in "
                   "README.md, installed beside the game's data in share/doc/tessarine/ "
                   "(/usr/share/doc/tessarine/ from the Debian package).");
        cli.add_flag("--headless", headless, "no window: the same game, for scripts and the built-in player");
        cli.add_option("--backend", c.app.backend, eng::backendChoices())->check(CLI::IsMember(eng::backendNames()));
        cli.add_option("--script", c.script, "run script commands from FILE, '-' for standard input")
            ->type_name("FILE|-");
        cli.add_flag("--autoplay", c.autoplay, "let the built-in player play (--games N, default 1)");
        cli.add_option("--games", c.games, "games for --autoplay")->check(CLI::Range(1LL, 1000000000LL));
        cli.add_option("--level", c.level, "the built-in player's level: fast (the default) or coach (the hints' moves)")
            ->check(CLI::IsMember({"fast", "coach"}));
        cli.add_option("--seed", c.app.seed, "random seed (default 1; a window run picks one from the clock)")
            ->check(kSeed);
        cli.add_option("--data-dir", c.app.dataDir, "folder for saved progress")->type_name("DIR");
        cli.add_option("--locale", c.app.locale, "device language for this run, e.g. de_DE")->type_name("xx_YY");
        cli.add_option("--ad-seconds", adSeconds,
                       "length of the stand-in video advert in seconds (default 3, 0 with --autoplay)")
            ->check(kAdSeconds);
        cli.add_option("--frames", c.frames, "run N frames and stop (with --screenshot FILE: write the last one)")
            ->check(kFrames);
        cli.add_option("--screenshot", c.screenshot, "write the last frame as PNG (a window run)")->type_name("FILE");
        cli.add_option("--size", size, "window size in pixels (default 540x960)")->type_name("WxH");
        cli.add_option("--renderer", c.app.renderer,
                       "the window's renderer: auto (the default: the one that costs least here), software, "
                       "opengl or opengles2")
            ->check(CLI::IsMember({"auto", "software", "opengl", "opengles2"}));
        cli.add_flag("--quit-when-home", c.quitWhenHome,
                     "stop as soon as the home screen takes input (start-up timing)");

        try {
            // CLI11 reads the arguments back to front.
            std::vector<std::string> reversed(args.rbegin(), args.rend());
            cli.parse(reversed);
        } catch (const CLI::CallForHelp&) {
            out.text = cli.help();
            return out;
        } catch (const CLI::CallForVersion&) {
            out.text = cli.version() + "\n";
            return out;
        } catch (const CLI::ParseError& e) {
            out.exitCode = 2;
            out.text = std::string("tessarine: ") + e.what() + " (try --help)";
            return out;
        }
        c.seedGiven = cli.count("--seed") > 0;
    }
    auto bad = [&](const std::string& line) {
        out.exitCode = 2;
        out.text = "tessarine: " + line + " (try --help)";
        return out;
    };
    if (c.app.renderer == "auto") c.app.renderer.clear();
    if (!size.empty() && !parseSize(size, c.app.width, c.app.height))
        return bad("--size: " + size + " is not WxH with whole numbers from 1 to 16384");
    if (headless) {
        if (!c.app.backend.empty() && c.app.backend != "headless")
            return bad("--headless and --backend " + c.app.backend + " contradict each other");
        c.app.backend = "headless";
    }
    if (c.app.backend.empty()) c.app.backend = !c.script.empty() || c.autoplay ? "headless" : "sdl";
    c.app.fitDisplay = size.empty() && c.script.empty();
    if (adSeconds >= 0)
        c.app.adSeconds = adSeconds;
    else if (c.autoplay)
        c.app.adSeconds = 0;
    out.run = std::move(c);
    return out;
}

}  // namespace tess
