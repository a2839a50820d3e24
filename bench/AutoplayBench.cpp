// The built-in player in-process: 100 games, with the resident memory read after game 10 and
// after game 100, and what the run kept on record, to tell a leak from a slow start.
#include <benchmark/benchmark.h>
#include <time.h>

#include "BenchGame.h"
#include "app/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/services/SaveStatus.h"
#include "engine/services/Services.h"

namespace tess::bench {
namespace {

void BM_AutoplayMemory(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BenchGame g(false);
        if (!g.error().empty()) {
            state.SkipWithError(g.error().c_str());
            return;
        }
        GameLines lines;
        std::ostream out(&lines);
        AutoPlayer player(g.app());
        if (!player.run(games, out)) {
            state.SkipWithError("the player got stuck");
            return;
        }
        auto mb = [](long kb) { return static_cast<double>(kb) / 1024.0; };
        if (lines.rssAfterGame.size() > 10) state.counters["rss_game10_MB"] = mb(lines.rssAfterGame[10]);
        state.counters["rss_last_MB"] = mb(lines.rssAfterGame.back());
        state.counters["hwm_MB"] = mb(statusKb("VmHWM"));
        state.counters["sounds_kept"] = static_cast<double>(g.headless().sounds().size());
        state.counters["log_lines"] = static_cast<double>(g.app().engine().log().lines().size());
        state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_AutoplayMemory)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The fast level's games per second, as `--autoplay` plays them. kept:1 is the game as shipped:
// the kept game committed at every move (sealed and written behind, each write synced);
// kept:0 is the same run with saving off, so that nothing is made or written: what keeping
// the game costs is the difference.
void BM_AutoplayGamesPerSecond(benchmark::State& state) {
    const int games = 50;
    for (auto _ : state) {
        BenchGame g(false);
        if (!g.error().empty()) {
            state.SkipWithError(g.error().c_str());
            return;
        }
        if (state.range(0) == 0) {
            eng::Services* s = g.app().engine().services();
            if (!s || !s->saveStatus) {
                state.SkipWithError("no save status to turn off");
                return;
            }
            s->saveStatus->setOff("the benchmark's run without saving", "");
        }
        std::ostringstream out;
        AutoPlayer player(g.app());
        const double cpu0 = threadCpuSeconds();
        const bool ok = player.run(games, out);
        const double cpu = threadCpuSeconds() - cpu0;
        if (!ok) {
            state.SkipWithError("the player got stuck");
            return;
        }
        std::uint64_t moves = 0;
        for (const GameResult& r : player.results()) moves += static_cast<std::uint64_t>(r.moves);
        state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
        // On a busy machine the wall clock shares the cores; the game's own thread's time is
        // what one core spends on it (the writes behind run on another thread).
        state.counters["games_per_cpu_s"] = games / cpu;
        state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_AutoplayGamesPerSecond)->ArgName("kept")->Arg(1)->Arg(0)->Iterations(1)->Repetitions(3)->Unit(
    benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tess::bench
