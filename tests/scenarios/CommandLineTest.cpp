// The command line: bad values are refused in one line with status 2, good ones reach the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/CommandLine.h"

namespace {

using tess::parseOptions;

TEST(CommandLine, EveryBadValueIsOneLineNamingTheOptionAndStatusTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-1"},
        {"--seed", "1e30"},
        {"--seed", "nan"},
        {"--seed", "18446744073709551616"},
        {"--games", "1e30"},
        {"--games", "nan"},
        {"--games", "-5"},
        {"--games", "3e9"},
        {"--games", "0"},
        {"--games", "2x"},
        {"--frames", "1e300"},
        {"--frames", "-2"},
        {"--frames", "18446744073709551616"},  // past the top: not taken as the top, a run without end
        {"--frames", "9223372036854775807"},
        {"--frames", "5x"},
        {"--ad-seconds", "inf"},
        {"--ad-seconds", "nan"},
        {"--ad-seconds", "-1"},
        {"--size", "0x0"},
        {"--size", "-5x-5"},
        {"--size", "540x960junk"},
        {"--size", "540"},
        {"--size", "99999x10"},
        {"--backend", "gpu"},
        {"--seed"},
        {"--bogus"},
        {"--headless", "--backend", "sdl"},
    };
    for (const auto& args : bad) {
        std::string shown;
        for (auto& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        tess::ParsedCommandLine p = parseOptions(args);
        EXPECT_FALSE(p.run);
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_EQ(p.text.find('\n'), std::string::npos) << p.text;
        EXPECT_NE(p.text.find(args[0]), std::string::npos) << p.text;
    }
}

TEST(CommandLine, GoodValuesReachTheRun) {
    tess::ParsedCommandLine p = parseOptions({"--autoplay", "--games", "3", "--seed", "18446744073709551615", "--size",
                                              "540x1170", "--frames", "0", "--ad-seconds", "2.5", "--data-dir",
                                              "/tmp/d", "--locale", "de_DE"});
    ASSERT_TRUE(p.run) << p.text;
    EXPECT_EQ(p.run->app.backend, "headless");  // a windowless run
    EXPECT_EQ(p.run->games, 3);
    // 2^64 - 1 is the largest seed. A detour through double would round it, so this checks that
    // every digit survives.
    EXPECT_EQ(p.run->app.seed, 18446744073709551615ull);
    EXPECT_TRUE(p.run->seedGiven);
    EXPECT_EQ(p.run->app.width, 540);
    EXPECT_EQ(p.run->app.height, 1170);
    // Zero frames is accepted, while zero games is refused above.
    EXPECT_EQ(p.run->frames, 0);
    EXPECT_EQ(p.run->app.adSeconds, 2.5);
    EXPECT_EQ(p.run->app.dataDir, "/tmp/d");
    EXPECT_EQ(p.run->app.locale, "de_DE");

    tess::ParsedCommandLine window = parseOptions({});
    ASSERT_TRUE(window.run);
    EXPECT_EQ(window.run->app.backend, "sdl");
    EXPECT_FALSE(window.run->seedGiven);
    EXPECT_EQ(window.run->app.adSeconds, 3.0);
    // With no --ad-seconds given, the default depends on the mode: 3 seconds in a window, none
    // under --autoplay.
    EXPECT_EQ(parseOptions({"--autoplay"}).run->app.adSeconds, 0.0);
}

TEST(CommandLine, HelpListsEveryOptionAndNamesOnlyFilesOfTheRepositoryVersionPrintsTheVersion) {
    tess::ParsedCommandLine help = parseOptions({"--help"});
    EXPECT_FALSE(help.run);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--headless", "--backend", "--script", "--autoplay", "--games", "--seed", "--data-dir", "--locale",
          "--ad-seconds", "--frames", "--screenshot", "--size", "--quit-when-home", "--help", "--version"})
        EXPECT_NE(help.text.find(option), std::string::npos) << option;
    // The root is the parent of the asset folder, so the macro must not end in a slash:
    // parent_path would then only drop the slash.
    const std::filesystem::path root = std::filesystem::path(TESSARINE_ASSET_DIR).parent_path();
    // Every word that names a file (README.md, docs/x.txt...) must name one of the repository.
    int named = 0;
    std::istringstream words(help.text);
    for (std::string w; words >> w;) {
        while (!w.empty() && std::string(".,;:()'\"").find(w.back()) != std::string::npos) w.pop_back();
        for (const char* ext : {".md", ".txt", ".json"}) {
            const std::string e = ext;
            // Trailing punctuation is already gone, so "README.md)." arrives as "README.md". The
            // strict size test skips a bare ".md".
            if (w.size() > e.size() && w.compare(w.size() - e.size(), e.size(), e) == 0) {
                ++named;
                EXPECT_TRUE(std::filesystem::exists(root / w)) << w;
            }
        }
    }
    // Without this, a help text that names no files would pass the loop unchecked.
    EXPECT_GT(named, 0);

    tess::ParsedCommandLine version = parseOptions({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Unlike a refusal, the version text carries its own line end.
    EXPECT_EQ(version.text, std::string("tessarine ") + tess::version() + "\n");
    EXPECT_NE(std::string(tess::version()), "unknown");
}

}  // namespace
