// The coach's weights by self-play: seeded whole games of the built-in player, in parallel.
//
//   tess_tune_coach compare [--seeds N] [--first S] [--jobs J]
//       the fast level and the coach's on seeds S..S+N-1 (one game each, a fresh data folder
//       per game): each level's mean, median and max final score
//   tess_tune_coach tune [--seeds N] [--first S] [--jobs J] [--rounds R]
//       the coach's weights by coordinate search: each weight in turn scaled up and down by a
//       quarter, kept where the mean final score over the seeds rises; prints each step and
//       the weights found, to be copied into src/game/coach/CoachWeights.h
//
// Each game runs in a child process of its own (the engine is one per process); the children
// report "seed score" lines through a pipe.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"

namespace {

using tess::AutoPlayer;
using tess::CoachWeights;

struct Options {
    std::string mode;
    long seeds = 100;
    long first = 1;
    int jobs = 4;
    int rounds = 2;
};

// One game of the level on the seed, in a fresh data folder; -1 when it could not be played.
int playOne(AutoPlayer::Level level, const CoachWeights& w, long seed) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tess-tune-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::filesystem::create_directories(dir);
    int score = -1;
    {
        tess::AppOptions o;
        o.backend = "headless";
        o.dataDir = dir.string();
        o.seed = static_cast<std::uint64_t>(seed);
        o.adSeconds = 0;
        o.quietLog = true;
        o.recordDrawList = false;
        tess::GameApp app(o);
        std::string why;
        if (app.start(&why)) {
            AutoPlayer player(app, level, w);
            std::ostringstream out;
            if (player.run(1, out) && !player.results().empty()) score = player.results()[0].score;
            app.flushSaves();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return score;
}

// Every seed's score, played by `jobs` children at once; answers them in seed order.
std::vector<int> playAll(AutoPlayer::Level level, const CoachWeights& w, const Options& o) {
    std::vector<int> fds;
    std::vector<pid_t> kids;
    for (int j = 0; j < o.jobs; ++j) {
        int p[2];
        if (::pipe(p) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(p[0]);
            for (long s = o.first + j; s < o.first + o.seeds; s += o.jobs) {
                const std::string line = std::to_string(s) + " " + std::to_string(playOne(level, w, s)) + "\n";
                if (::write(p[1], line.data(), line.size()) < 0) break;
            }
            ::_exit(0);
        }
        ::close(p[1]);
        fds.push_back(p[0]);
        kids.push_back(pid);
    }
    std::vector<int> scores(static_cast<std::size_t>(o.seeds), -1);
    for (int fd : fds) {
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        std::istringstream lines(text);
        long seed = 0;
        int score = 0;
        while (lines >> seed >> score) scores[static_cast<std::size_t>(seed - o.first)] = score;
    }
    for (pid_t k : kids) ::waitpid(k, nullptr, 0);
    return scores;
}

struct Summary {
    double mean = 0, median = 0;
    int max = 0, failed = 0;
};

Summary summarise(std::vector<int> scores) {
    Summary s;
    std::vector<int> good;
    for (int v : scores) {
        if (v < 0)
            ++s.failed;
        else
            good.push_back(v);
    }
    std::sort(good.begin(), good.end());
    if (good.empty()) return s;
    double sum = 0;
    for (int v : good) sum += v;
    s.mean = sum / static_cast<double>(good.size());
    const std::size_t n = good.size();
    s.median = n % 2 ? good[n / 2] : (good[n / 2 - 1] + good[n / 2]) / 2.0;
    s.max = good.back();
    return s;
}

std::string weightsLine(const CoachWeights& w) {
    std::ostringstream out;
    for (int i = 0; i < CoachWeights::kCount; ++i) out << (i ? " " : "") << CoachWeights::kNames[i] << "=" << w.at(i);
    return out.str();
}

void print(const char* what, const Summary& s) {
    std::printf("%-6s mean %.1f median %.1f max %d%s\n", what, s.mean, s.median, s.max,
                s.failed ? (" (" + std::to_string(s.failed) + " games failed)").c_str() : "");
    std::fflush(stdout);
}

int compare(const Options& o) {
    std::printf("seeds %ld..%ld, one game each\n", o.first, o.first + o.seeds - 1);
    print("fast", summarise(playAll(AutoPlayer::Level::Fast, {}, o)));
    print("coach", summarise(playAll(AutoPlayer::Level::Coach, {}, o)));
    return 0;
}

int tune(const Options& o) {
    CoachWeights best;
    const Summary start = summarise(playAll(AutoPlayer::Level::Coach, best, o));
    if (start.failed) {
        std::fprintf(stderr, "tess_tune_coach: %d of %ld games could not be played (are the assets beside the tool?)\n",
                     start.failed, o.seeds);
        return 1;
    }
    double bestMean = start.mean;
    std::printf("start %.1f  %s\n", bestMean, weightsLine(best).c_str());
    // The points weigh one point each by definition: every other term is measured against them.
    for (int round = 0; round < o.rounds; ++round)
        for (int i = 1; i < CoachWeights::kCount; ++i)
            for (double factor : {1.25, 0.8}) {
                CoachWeights trial = best;
                trial.at(i) *= factor;
                const double mean = summarise(playAll(AutoPlayer::Level::Coach, trial, o)).mean;
                std::printf("round %d %s x%.2f: %.1f%s\n", round + 1, CoachWeights::kNames[i], factor, mean,
                            mean > bestMean ? " (kept)" : "");
                std::fflush(stdout);
                if (mean > bestMean) {
                    best = trial;
                    bestMean = mean;
                    break;
                }
            }
    std::printf("found %.1f  %s\n", bestMean, weightsLine(best).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || (args[0] != "compare" && args[0] != "tune")) {
        std::fprintf(stderr, "usage: tess_tune_coach compare|tune [--seeds N] [--first S] [--jobs J] [--rounds R]\n");
        return 2;
    }
    o.mode = args[0];
    if (args.size() % 2 == 0) {
        std::fprintf(stderr, "tess_tune_coach: %s needs a value\n", args.back().c_str());
        return 2;
    }
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        const long v = std::strtol(args[i + 1].c_str(), nullptr, 10);
        if (v < 1) {
            std::fprintf(stderr, "tess_tune_coach: %s needs a number from 1\n", args[i].c_str());
            return 2;
        }
        if (args[i] == "--seeds") o.seeds = v;
        else if (args[i] == "--first") o.first = v;
        else if (args[i] == "--jobs") o.jobs = static_cast<int>(std::min(v, 64L));
        else if (args[i] == "--rounds") o.rounds = static_cast<int>(std::min(v, 100L));
        else {
            std::fprintf(stderr, "tess_tune_coach: unknown option %s\n", args[i].c_str());
            return 2;
        }
    }
    return o.mode == "compare" ? compare(o) : tune(o);
}
