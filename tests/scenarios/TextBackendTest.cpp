// The text backend: a whole game played by the built-in player with every frame printed.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "scenarios/ScenarioWorld.h"

using tess::testing::quietOptions;
using tess::testing::TempDataDir;

namespace {

struct Played {
    std::string player;  // the built-in player's lines
    std::string frames;  // what the backend printed
    std::uint64_t presented = 0;
    int score = -1;
};

Played playOneGame(const std::string& backend, std::uint64_t seed) {
    TempDataDir dir;
    tess::AppOptions o = quietOptions(dir.str());
    o.backend = backend;
    o.seed = seed;
    o.recordDrawList = false;  // as under --autoplay: the text backend prints what it is not asked to keep
    std::ostringstream printed;
    std::streambuf* standardOut = std::cout.rdbuf(printed.rdbuf());
    Played p;
    {
        tess::GameApp app(o);
        std::string why;
        EXPECT_TRUE(app.start(&why)) << why;
        tess::AutoPlayer player(app);
        std::ostringstream lines;
        EXPECT_TRUE(player.run(1, lines));
        p.player = lines.str();
        p.presented = app.backend().recording().framesPresented();
        if (!player.results().empty()) p.score = player.results()[0].score;
    }
    std::cout.rdbuf(standardOut);
    p.frames = printed.str();
    return p;
}

}  // namespace

TEST(TextBackend, PlaysAWholeGamePrintingEveryFrame) {
    const Played text = playOneGame("text", 3);
    // The same game as without a screen: printing the frames changes nothing in it.
    EXPECT_EQ(text.player, playOneGame("headless", 3).player);
    ASSERT_GT(text.score, 0) << text.player;

    // Every frame presented is printed once, numbered in order, each with its items.
    std::istringstream in(text.frames);
    std::string line, lastFrame;
    std::uint64_t frames = 0, items = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("frame ")) {
            ASSERT_TRUE(line.starts_with("frame " + std::to_string(++frames) + " 1080x1920")) << line;
            lastFrame.clear();
        } else {
            ASSERT_TRUE(line.starts_with("  sprite ") || line.starts_with("  text ") || line.starts_with("  particle "))
                << line;
            ++items;
            lastFrame += line + '\n';
        }
    }
    EXPECT_EQ(frames, text.presented);
    EXPECT_GT(items, frames * 10);
    // The game ends on the score screen, which shows its score.
    EXPECT_NE(lastFrame.find("\"ScoreValue\" text \"" + std::to_string(text.score) + "\""), std::string::npos)
        << lastFrame;
}
