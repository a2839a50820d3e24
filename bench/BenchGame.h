// A run of the real game for the benchmarks, headless or in a window: its own data folder, the
// home screen, the game screen, and board set-up through the tiles the way the scenario tests do it.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "engine/backend/HeadlessBackend.h"
#include "game/board/GameController.h"

namespace tess::bench {

// A data folder of this process, gone with its owner.
class ScratchDir {
public:
    ScratchDir() : path_(std::filesystem::temp_directory_path() / ("tessarine-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class BenchGame {
public:
    explicit BenchGame(bool recordDrawList = true, eng::Vec2i screen = {1080, 1920})
        : app_(options(dir_.path(), recordDrawList)), driver_(app_) {
        if (!app_.start(&error_)) return;
        static_cast<eng::HeadlessBackend&>(app_.backend()).setScreenSize(screen);
        if (!driver_.waitFor([&] { return driver_.controlShown("PlayButton"); }, 1200)) error_ = "no home screen";
    }
    // The game in a window: `window` gives the size and pacing (backend, data folder and
    // language are set here).
    explicit BenchGame(AppOptions window) : app_(windowOptions(dir_.path(), std::move(window))), driver_(app_) {
        if (!app_.start(&error_)) return;
        if (!driver_.waitFor([&] { return driver_.controlShown("PlayButton"); }, 1200)) error_ = "no home screen";
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Empty when the run is usable.
    const std::string& error() const { return error_; }

    // Taps Play and waits until the board's opening animation is over and a hand is dealt.
    bool toGameScreen() {
        if (!error_.empty()) return false;
        if (!driver_.tap("PlayButton")) {
            error_ = "no PlayButton";
            return false;
        }
        bool ok = driver_.waitFor(
            [&] {
                GameController* gc = driver_.board();
                return gc && gc->StartAnimationisFinished && !gc->blockLocation.empty();
            },
            1200);
        if (!ok) error_ = "the game screen never came";
        return ok;
    }

    // Lays a square on tile (x, y), as a placed block leaves it.
    void fill(int x, int y) {
        GameController& gc = *driver_.board();
        WorldTile& tile = *gc.tileMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        tile.IsEmpty = false;
        tile.toggleTileObject(true);
    }

    GameApp& app() { return app_; }
    GameDriver& driver() { return driver_; }
    GameController& board() { return *driver_.board(); }
    eng::HeadlessBackend& headless() { return static_cast<eng::HeadlessBackend&>(app_.backend()); }

private:
    static AppOptions options(const std::filesystem::path& dir, bool recordDrawList) {
        AppOptions o;
        o.backend = "headless";
        o.dataDir = dir.string();
        o.locale = "en_US";
        o.adSeconds = 0;
        o.quietLog = true;
        o.recordDrawList = recordDrawList;
        return o;
    }

    static AppOptions windowOptions(const std::filesystem::path& dir, AppOptions o) {
        o.backend = "sdl";
        o.dataDir = dir.string();
        o.locale = "en_US";
        o.adSeconds = 0;
        o.quietLog = true;
        // As a played window: nothing kept for reading back.
        o.recordDrawList = false;
        return o;
    }

    // First, so that the game's last saves still find their folder.
    ScratchDir dir_;
    std::string error_;
    GameApp app_;
    GameDriver driver_;
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
inline long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Bytes the allocator has handed out and not had back, in kB: what the program holds, apart
// from what the allocator keeps from the system around it (free pieces between live ones).
inline long heapInUseKb() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

// Watches the player's report and takes the memory readings as each game's line arrives.
class GameLines : public std::stringbuf {
public:
    std::vector<long> rssAfterGame{0};   // index = game number
    std::vector<long> heapAfterGame{0};  // the same, heap in use
    // Each reading also written here as it is taken (nullptr: not).
    std::FILE* log = nullptr;

protected:
    int sync() override {
        std::string s = str();
        for (std::size_t at = 0; (at = s.find("game ", at)) != std::string::npos; at += 5)
            if (at == 0 || s[at - 1] == '\n') {
                rssAfterGame.push_back(statusKb("VmRSS"));
                heapAfterGame.push_back(heapInUseKb());
                if (log) {
                    struct mallinfo2 m = mallinfo2();
                    std::fprintf(log,
                                 "game %zu: resident %.1f MiB, heap in use %.1f MiB, heap free but kept %.1f MiB\n",
                                 rssAfterGame.size() - 1, static_cast<double>(rssAfterGame.back()) / 1024,
                                 static_cast<double>(heapAfterGame.back()) / 1024,
                                 static_cast<double>(m.fordblks) / (1024.0 * 1024.0));
                }
            }
        str("");
        return 0;
    }
};

// Brings a game to a tray block held over the board whose drop would complete a row, the finger
// still down; answers the finger's world point, or false and why.
bool holdOverAlmostFullRow(BenchGame& g, eng::Vec2& finger, std::string& why);

// A realistic middle-of-the-game board: about 40 % of the tiles taken, in ragged runs and
// holes, with no full line. The same pattern for every run.
inline std::vector<eng::Vec2i> midGameTiles(int n) {
    std::vector<eng::Vec2i> tiles;
    std::uint32_t h = 2166136261u;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            h = (h ^ static_cast<std::uint32_t>(x * 31 + y)) * 16777619u;
            // Lower rows fuller than upper ones, as boards fill in play.
            std::uint32_t limit = 30 + 50 * static_cast<std::uint32_t>(n - 1 - y) / static_cast<std::uint32_t>(n);
            if (h % 100 < limit) tiles.push_back({x, y});
        }
    // Break any full row or column: a full one would have been cleared.
    auto taken = [&](int x, int y) {
        for (auto t : tiles)
            if (t.x == x && t.y == y) return true;
        return false;
    };
    auto drop = [&](int x, int y) { std::erase_if(tiles, [&](eng::Vec2i t) { return t.x == x && t.y == y; }); };
    for (int i = 0; i < n; ++i) {
        bool row = true, column = true;
        for (int k = 0; k < n; ++k) {
            row = row && taken(k, i);
            column = column && taken(i, k);
        }
        if (row) drop((i * 3) % n, i);
        if (column) drop(i, (i * 5) % n);
    }
    return tiles;
}

}  // namespace tess::bench
