// A game in a real process stopped with SIGTERM or SIGINT, as a session's end or a Ctrl-C stops
// it: in every mode it saves, says so in one line and ends with 128 + the signal's number, and
// what it saved is what it had played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>

#include "engine/backend/DataFolder.h"
#include "engine/services/FilePreferenceStore.h"
#include "engine/services/SaveStatus.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/JsonPrefs.h"
#include "game/prefs/KeptGame.h"
#include "game/prefs/Preferences.h"
#include "scenarios/ChildGame.h"
#include "scenarios/ScenarioWorld.h"

using namespace tess;
using tess::testing::ChildGame;
using tess::testing::TempDataDir;
namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Opens one of the folder's stores as a second copy would, writing nothing.
std::unique_ptr<eng::FilePreferenceStore> readStore(const fs::path& file) {
    auto readOnly = std::make_shared<eng::SaveStatus>();
    readOnly->setReadOnly("the test only reads");
    auto store = std::make_unique<eng::FilePreferenceStore>(file.string(), readOnly);
    if (!fs::exists(file) || !store->open(Preferences::uuu, Preferences::ppp)) return nullptr;
    return store;
}

double gamesCounted(const fs::path& dir) {
    auto record = readStore(dir / eng::kSaveFileName);
    return record && record->hasKey("prff") ? JsonPrefs::fromJson(record->getString("prff")).timesPlayed : 0;
}

std::optional<KeptGame> keptGame(const fs::path& dir) {
    auto kept = readStore(dir / eng::kKeptGameFileName);
    if (!kept || !kept->hasKey(GameKeeper::kKey)) return std::nullopt;
    return KeptGame::fromJson(kept->getString(GameKeeper::kKey));
}

// Waits until `file` is there (a game under way keeps one), a minute at most.
bool appears(const fs::path& file) {
    for (int i = 0; i < 6000 && !fs::exists(file); ++i) {
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 10);
    }
    return fs::exists(file);
}

// The window's children draw with SDL's dummy drivers: no display is needed to stop one. In
// the sanitizer build they look for no leaks, as the window tests do: the system's libraries
// that SDL starts (the session bus's) keep blocks to the end.
class DummyVideo {
public:
    DummyVideo() : asan_(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("ASAN_OPTIONS", (asan_ + (asan_.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    }
    ~DummyVideo() {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_AUDIODRIVER");
        asan_.empty() ? ::unsetenv("ASAN_OPTIONS") : ::setenv("ASAN_OPTIONS", asan_.c_str(), 1);
    }
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;

private:
    std::string asan_;
};

int gameLines(const std::string& out) {
    int n = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) n += line.starts_with("game ");
    return n;
}

}  // namespace

TEST(StoppedGame, EveryModeSavesAndEndsOnSigtermAndSigint) {
    enum class Mode { HeadlessPlayer, WindowPlayer, Script, Window };
    for (Mode mode : {Mode::HeadlessPlayer, Mode::WindowPlayer, Mode::Script, Mode::Window})
        for (int sig : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (sig == SIGTERM ? " SIGTERM" : " SIGINT"));
            TempDataDir dir, logs;
            const std::string err = (logs.path() / "stderr.txt").string();
            std::optional<DummyVideo> dummy;
            if (mode == Mode::WindowPlayer || mode == Mode::Window) dummy.emplace();
            std::vector<std::string> args;
            switch (mode) {
                case Mode::HeadlessPlayer: args = {"--headless", "--autoplay", "--games", "100000"}; break;
                case Mode::WindowPlayer: args = {"--backend", "sdl", "--autoplay", "--games", "100000"}; break;
                case Mode::Script: args = {"--headless", "--script", "-", "--ad-seconds", "0"}; break;
                case Mode::Window: args = {}; break;
            }
            args.insert(args.end(), {"--seed", "5", "--data-dir", dir.str()});
            ChildGame g(args, err);
            ASSERT_TRUE(g.started());
            if (mode == Mode::Script) {
                for (int i = 0; i < 100 && !has(g.ask("labels"), "PlayButton:"); ++i) g.ask("frames 10");
                ASSERT_EQ(g.ask("tap PlayButton"), "");
                for (int i = 0; i < 100 && g.ask("tray").empty(); ++i) g.ask("frames 10");
                // One move of the coach's, so that there is a game to keep.
                const std::string hint = g.ask("hint");
                ASSERT_TRUE(hint.starts_with("hint ") && !has(hint, "none")) << hint;
                ASSERT_EQ(g.ask("place " + hint.substr(5, hint.size() - 6)), "placed\n");
                ASSERT_EQ(g.ask("frames 2"), "");
                // Now it waits for the next line, which never comes.
            }
            const fs::path waitFor = dir.path() / (mode == Mode::Window ? "notifications.json" : eng::kKeptGameFileName);
            ASSERT_TRUE(appears(waitFor)) << waitFor;
            const int status = g.stop(sig);
            const std::string out = g.readAll();
            EXPECT_EQ(status, 128 + sig) << "1000 + N: signal N ended it; -1: it did not end";
            std::ostringstream said;
            said << std::ifstream(err).rdbuf();
            EXPECT_TRUE(has(said.str(), std::string("stopped by ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT")))
                << said.str();
            if (mode == Mode::Window) continue;
            // Every game the player finished is counted (one more when the stop came between a
            // game's end and its line), and the one under way is kept to be continued (unless
            // the stop came between two games).
            const double counted = gamesCounted(dir.path());
            EXPECT_GE(counted, gameLines(out)) << out;
            EXPECT_LE(counted, gameLines(out) + 1) << out;
            if (mode == Mode::Script || fs::exists(dir.path() / eng::kKeptGameFileName)) {
                EXPECT_TRUE(keptGame(dir.path()).has_value());
            }
        }
}
