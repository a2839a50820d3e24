// The game in a real window (needs a display: xvfb-run): CPU use of a screen left alone, frame
// times and pacing of a drag at phone size, memory over 30 games of the built-in player and
// across 200 window sizes.
// SDL_RENDER_DRIVER picks the renderer (unset: SDL's default); the frame-time benchmark asks
// for SDL's software renderer when it is not set. bench/goals.sh runs them all.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "BenchGame.h"
#include "app/AutoPlayer.h"
#include "backends/sdl/SdlBackend.h"
#include "backends/sdl/SdlText.h"

namespace tess::bench {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU seconds of the whole process (every thread, SDL's own included), as /proc/PID/stat has them.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Frames for `wall` seconds of real time; answers how many.
int runFor(BenchGame& g, double wall) {
    int frames = 0;
    for (Clock::time_point end =
             Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wall));
         Clock::now() < end && g.app().step();)
        ++frames;
    return frames;
}

void labelRenderer(benchmark::State& state, BenchGame& g) {
    SDL_RendererInfo info;
    auto& sdl = static_cast<eng::SdlBackend&>(g.app().backend());
    if (SDL_GetRendererInfo(sdl.renderer(), &info) == 0) state.SetLabel(info.name);
}

// The window as a player has it (vertical sync asked for, the frame cap, real time), on the
// home screen (arg 0) or on the game screen with a hand dealt and nothing touched (arg 1):
// settles for 4 s, then CPU seconds over wall seconds for the next 10 s. The tray's hint pulse
// starts after 25 s without a drag, well after the stretch measured.
void BM_WindowIdleCpu(benchmark::State& state) {
    AppOptions o;
    for (auto _ : state) {
        BenchGame g(o);
        if (!g.error().empty() || (state.range(0) == 1 && !g.toGameScreen())) {
            state.SkipWithError(g.error().c_str());
            return;
        }
        labelRenderer(state, g);
        runFor(g, 4);
        double c0 = cpuSeconds();
        Clock::time_point t0 = Clock::now();
        int frames = runFor(g, 10);
        double wall = seconds(Clock::now() - t0);
        state.counters["cpu_pct"] = 100 * (cpuSeconds() - c0) / wall;
        state.counters["frames_per_s"] = frames / wall;
        auto& sdl = static_cast<eng::SdlBackend&>(g.app().backend());
        state.counters["drawn"] = static_cast<double>(sdl.renderedFrames());
    }
}
BENCHMARK(BM_WindowIdleCpu)
    ->ArgName("game_screen")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A block held over a row its drop would complete, on the game screen of `g`; on failure the
// benchmark is skipped with the reason.
bool holdForDrag(benchmark::State& state, BenchGame& g, eng::Vec2& finger) {
    std::string why;
    if (!g.error().empty() || !holdOverAlmostFullRow(g, finger, why)) {
        state.SkipWithError((g.error().empty() ? why : g.error()).c_str());
        return false;
    }
    labelRenderer(state, g);
    return true;
}

// Phone size, 1080 x 1920, no frame cap and frames of 1/60 s: a block held over a row its
// drop would complete, moved a twentieth of a tile left and right every frame (preview, line
// trackers and glows live), 600 frames timed after 60 to warm up. Each time is one whole frame
// of the game: the frame step, the draw list, drawing and presenting.
void BM_WindowDragFrames(benchmark::State& state) {
    setenv("SDL_RENDER_DRIVER", "software", 0);
    AppOptions o;
    o.width = 1080;
    o.height = 1920;
    o.frameSeconds = 1.0 / 60.0;
    o.uncappedFrames = true;
    for (auto _ : state) {
        BenchGame g(o);
        eng::Vec2 finger;
        if (!holdForDrag(state, g, finger)) return;
        auto& sdl = static_cast<eng::SdlBackend&>(g.app().backend());
        bool left = false;
        auto wiggle = [&] {
            left = !left;
            g.driver().move({finger.x + (left ? -0.05f : 0.05f), finger.y});
        };
        for (int i = 0; i < 60; ++i) wiggle();
        std::vector<double> ms, draw, present;
        for (int i = 0; i < 600; ++i) {
            Clock::time_point t0 = Clock::now();
            wiggle();
            ms.push_back(1000 * seconds(Clock::now() - t0));
            draw.push_back(1000 * sdl.lastFrameTimes().draw);
            present.push_back(1000 * sdl.lastFrameTimes().present);
        }
        auto at = [](std::vector<double> v, double q) {
            std::sort(v.begin(), v.end());
            return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
        };
        state.counters["p50_ms"] = at(ms, 0.5);
        state.counters["p95_ms"] = at(ms, 0.95);
        state.counters["p99_ms"] = at(ms, 0.99);
        state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
        state.counters["over_16_7"] = static_cast<double>(
            std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.7; }));
        state.counters["draw_p50_ms"] = at(draw, 0.5);
        state.counters["present_p50_ms"] = at(present, 0.5);
        state.counters["drawn"] = static_cast<double>(sdl.renderedFrames());
    }
}
BENCHMARK(BM_WindowDragFrames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same drag at phone size with the window's own pacing (vertical sync asked for, frame cap
// 60, real time) for 4 s: frames per second, which must not pass the display's refresh.
void BM_WindowDragPacing(benchmark::State& state) {
    AppOptions o;
    o.width = 1080;
    o.height = 1920;
    for (auto _ : state) {
        BenchGame g(o);
        eng::Vec2 finger;
        if (!holdForDrag(state, g, finger)) return;
        bool left = false;
        auto wiggleFor = [&](double wall) {
            int frames = 0;
            for (Clock::time_point end =
                     Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wall));
                 Clock::now() < end; ++frames) {
                left = !left;
                g.driver().move({finger.x + (left ? -0.05f : 0.05f), finger.y});
            }
            return frames;
        };
        wiggleFor(1);
        Clock::time_point t0 = Clock::now();
        int frames = wiggleFor(4);
        state.counters["frames_per_s"] = frames / seconds(Clock::now() - t0);
        SDL_DisplayMode mode;
        auto& sdl = static_cast<eng::SdlBackend&>(g.app().backend());
        int display = SDL_GetWindowDisplayIndex(sdl.window());
        state.counters["refresh_hz"] = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0
                                           ? mode.refresh_rate
                                           : 0;
        state.counters["vsync_waits"] = sdl.vsyncActive() ? 1 : 0;
    }
}
BENCHMARK(BM_WindowDragPacing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The built-in player for 30 games in a 540 x 960 window (frames of 1/60 s, no frame cap):
// resident memory as the lines of game 3 and game 30 come, and the text textures kept.
void BM_WindowAutoplayMemory(benchmark::State& state) {
    AppOptions o;
    o.frameSeconds = 1.0 / 60.0;
    o.uncappedFrames = true;
    const int games = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BenchGame g(o);
        if (!g.error().empty()) {
            state.SkipWithError(g.error().c_str());
            return;
        }
        labelRenderer(state, g);
        GameLines lines;
        lines.log = stderr;
        std::ostream out(&lines);
        AutoPlayer player(g.app());
        if (!player.run(games, out)) {
            state.SkipWithError("the player got stuck");
            return;
        }
        auto mib = [](long kb) { return static_cast<double>(kb) / 1024.0; };
        if (lines.rssAfterGame.size() > 3) state.counters["rss_game3_MiB"] = mib(lines.rssAfterGame[3]);
        state.counters["rss_last_MiB"] = mib(lines.rssAfterGame.back());
        if (lines.rssAfterGame.size() > 3) {
            state.counters["growth_MiB"] = mib(lines.rssAfterGame.back() - lines.rssAfterGame[3]);
            // Of which the program's own allocations, the rest being the allocator's spare room
            // and what is not on the heap (the driver's mappings).
            state.counters["heap_growth_MiB"] = mib(lines.heapAfterGame.back() - lines.heapAfterGame[3]);
        }
        state.counters["hwm_MiB"] = mib(statusKb("VmHWM"));
        auto& sdl = static_cast<eng::SdlBackend&>(g.app().backend());
        state.counters["text_textures"] = static_cast<double>(sdl.text().cachedTextures());
        state.counters["fonts"] = static_cast<double>(sdl.text().fontCount());
        state.counters["text_renders"] = static_cast<double>(sdl.text().renderCount());
        state.counters["font_opens"] = static_cast<double>(sdl.text().fontOpenCount());
    }
}
BENCHMARK(BM_WindowAutoplayMemory)->ArgName("games")->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The game screen at 540 x 960 (frames of 1/60 s, no frame cap), resized 200 times, a size
// every 3 frames as a window dragged by its corner goes: 100 sizes growing 2 x 3 pixels at a
// time to 740 x 1260, then back down the same way. Resident memory after a second at the
// first size, three seconds after the last resize, and the most it reached on the way.
void BM_WindowResizeMemory(benchmark::State& state) {
    AppOptions o;
    o.frameSeconds = 1.0 / 60.0;
    o.uncappedFrames = true;
    for (auto _ : state) {
        BenchGame g(o);
        if (!g.toGameScreen()) {
            state.SkipWithError(g.error().c_str());
            return;
        }
        labelRenderer(state, g);
        auto& sdl = static_cast<eng::SdlBackend&>(g.app().backend());
        auto frames = [&](int n) {
            for (int i = 0; i < n && g.app().step(); ++i) {}
        };
        frames(60);
        const long start = statusKb("VmRSS");
        long most = start;
        for (int i = 1; i <= 200; ++i) {
            const int step = i <= 100 ? i : 200 - i;
            sdl.resizeWindow(540 + 2 * step, 960 + 3 * step);
            frames(3);
            most = std::max(most, statusKb("VmRSS"));
        }
        // Three seconds at the last size: what was kept for sizes gone by has expired.
        frames(180);
        auto mib = [](long kb) { return static_cast<double>(kb) / 1024.0; };
        const long end = statusKb("VmRSS");
        state.counters["rss_start_MiB"] = mib(start);
        state.counters["rss_end_MiB"] = mib(end);
        state.counters["rss_most_MiB"] = mib(most);
        state.counters["growth_MiB"] = mib(end - start);
        state.counters["drawn"] = static_cast<double>(sdl.renderedFrames());
    }
}
BENCHMARK(BM_WindowResizeMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tess::bench
