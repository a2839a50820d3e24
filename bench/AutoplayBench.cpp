// The built-in player in-process: 100 games, with the resident memory read after game 10 and
// after game 100, and what the run kept on record, to tell a leak from a slow start.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "app/AutoPlayer.h"
#include "engine/Engine.h"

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

}  // namespace
}  // namespace tess::bench
