// A game in a real process, killed with SIGKILL mid-game and started again on the same folder:
// Continue brings back the board, the tray with its marks and the score, the hands to come and the
// final score are those of the game played without a stop, and the totals count it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "app/AutoPlayer.h"
#include "engine/services/FilePreferenceStore.h"
#include "engine/services/SaveStatus.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/JsonPrefs.h"
#include "game/prefs/KeptGame.h"
#include "game/prefs/Preferences.h"
#include "scenarios/ChildGame.h"
#include "scenarios/Players.h"
#include "scenarios/ScenarioWorld.h"

using namespace tess;
using tess::testing::ChildGame;
using tess::testing::TempDataDir;
namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether the next start continues the game kept in `dir`: there is one, and the record has not
// counted its end yet (a kill between the two saves of a game's end leaves a file the next start
// rightly drops). Reads as a second copy would, writing nothing.
bool continuable(const fs::path& dir) {
    if (!fs::exists(dir / "game.dat")) return false;
    auto readOnly = std::make_shared<eng::SaveStatus>();
    readOnly->setReadOnly("the test only reads");
    eng::FilePreferenceStore kept((dir / "game.dat").string(), readOnly);
    if (!kept.open(Preferences::uuu, Preferences::ppp) || !kept.hasKey(GameKeeper::kKey)) return false;
    std::optional<KeptGame> game = KeptGame::fromJson(kept.getString(GameKeeper::kKey));
    if (!game) return false;
    double counted = 0;
    eng::FilePreferenceStore record((dir / "preferences.dat").string(), readOnly);
    if (fs::exists(dir / "preferences.dat") && record.open(Preferences::uuu, Preferences::ppp) && record.hasKey("prff"))
        counted = JsonPrefs::fromJson(record.getString("prff")).timesPlayed;
    return game->gamesFinished >= counted;
}

// Plays through the script runner of a child process, reading the board as the script shows it.
struct ScriptedPlayer {
    ChildGame& game;

    // The board dump: a two-space line, then the rows from the top.
    PlayerBoard board() {
        std::istringstream lines(game.ask("board"));
        std::string line;
        std::getline(lines, line);
        PlayerBoard b;
        b.n = 8;
        b.filled.assign(64, 0);
        for (int y = 7; y >= 0 && std::getline(lines, line); --y)
            for (int x = 0; x < 8 && static_cast<std::size_t>(2 * x) < line.size(); ++x)
                b.set(x, y, line[static_cast<std::size_t>(2 * x)] == 'F');
        return b;
    }
    // "SLOT KIND CLICKABLE DX,DY ..." of the playable blocks.
    tess::testing::TrayShapes playable() {
        tess::testing::TrayShapes out;
        std::istringstream lines(game.ask("tray"));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream w(line);
            int slot = 0, kind = 0, clickable = 0;
            w >> slot >> kind >> clickable;
            std::vector<eng::Vec3i> coords;
            for (std::string pair; w >> pair;) {
                auto comma = pair.find(',');
                coords.push_back({std::stoi(pair.substr(0, comma)), std::stoi(pair.substr(comma + 1)), 0});
            }
            if (clickable) out.push_back({slot, coords});
        }
        return out;
    }
    std::string seen() { return game.ask("board") + game.ask("tray") + game.ask("score"); }
    bool over() { return has(game.ask("state"), "isGameOver=1"); }
    // Good moves first, then the game is lost on purpose so that it ends soon.
    // Answers false once the game is over, or when it no longer answers (it died, or hangs).
    bool move(std::size_t index) {
        const std::string state = game.ask("state");
        if (!state.starts_with("state ")) {
            ADD_FAILURE() << "the game stopped answering: " << state;
            return false;
        }
        if (has(state, "isGameOver=1")) return false;
        auto shapes = playable();
        PlayerBoard b = board();
        PlayerMove m = shapes.empty() ? PlayerMove{}
                       : index < 40   ? chooseMove(b, shapes)
                                      : tess::testing::fillingMove(b, shapes);
        if (m.slot >= 0) {
            EXPECT_EQ(game.ask("place " + std::to_string(m.slot) + " " + std::to_string(m.x) + " " +
                               std::to_string(m.y)),
                      "placed\n");
        }
        game.ask(m.slot >= 0 ? "frames 2" : "frames 1");
        return true;
    }
    // Home screen to the first laid-out tray (or the end of a game that ends at once).
    void play() {
        for (int i = 0; i < 100 && !has(game.ask("labels"), "PlayButton:"); ++i) game.ask("frames 10");
        EXPECT_EQ(game.ask("tap PlayButton"), "");
        for (int i = 0; i < 100 && game.ask("tray").empty() && !over(); ++i) game.ask("frames 10");
        game.ask("frames 2");
    }
    std::string scoreScreen() {
        for (int i = 0; i < 100 && !has(game.ask("labels"), "PlayAgainButton:"); ++i) game.ask("frames 30");
        game.ask("frames 200");  // the count-up
        return game.ask("labels");
    }
};

std::vector<std::string> script(const TempDataDir& dir, std::uint64_t seed) {
    return {"--headless", "--script",     "-", "--seed", std::to_string(seed), "--data-dir",
            dir.str(),    "--ad-seconds", "0"};
}

}  // namespace

TEST(KilledGame, SigkilledMidGameItContinuesWithTheSameBoardHandsAndFinalScore) {
    TempDataDir reference, dir, logs;
    const std::string err = (logs.path() / "stderr.txt").string();

    std::vector<std::string> uninterrupted;
    std::string referenceEnd;
    {
        ChildGame g(script(reference, 33), err);
        ASSERT_TRUE(g.started());
        ScriptedPlayer p{g};
        p.play();
        while (p.move(uninterrupted.size())) uninterrupted.push_back(p.seen());
        referenceEnd = p.scoreScreen();
    }
    ASSERT_GT(uninterrupted.size(), 45u);

    const std::size_t killedAfter = 23;
    {
        ChildGame g(script(dir, 33), err);
        ScriptedPlayer p{g};
        p.play();
        for (std::size_t i = 0; i < killedAfter; ++i) p.move(i);
        ASSERT_EQ(p.seen(), uninterrupted[killedAfter - 1]);
        EXPECT_TRUE(has(g.ask("state"), " kept=1"));
        g.kill9();
    }

    // Another seed: the hands come from the kept game's generator, not from this run's.
    ChildGame g(script(dir, 4242), err);
    ScriptedPlayer p{g};
    g.ask("frames 30");
    EXPECT_TRUE(has(g.ask("state"), " kept=1"));
    EXPECT_TRUE(has(g.ask("labels"), "PlayButton: Continue"));
    p.play();
    EXPECT_EQ(p.seen(), uninterrupted[killedAfter - 1]) << "board, tray with its marks, score";
    for (std::size_t i = killedAfter; p.move(i); ++i) {
        ASSERT_LT(i, uninterrupted.size());
        ASSERT_EQ(p.seen(), uninterrupted[i]) << "move " << i + 1;
    }
    EXPECT_FALSE(has(g.ask("state"), " kept=1"));
    // The same final score, and the totals hold the one game, once.
    EXPECT_EQ(p.scoreScreen(), referenceEnd);
    EXPECT_EQ(g.close(), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "game.dat"));
}

TEST(KilledGame, TheBuiltInPlayerStoppedMidGameFinishesTheSameGameOnTheNextStart) {
    TempDataDir reference, logs;
    const std::string err = (logs.path() / "stderr.txt").string();
    auto autoplay = [&](const TempDataDir& folder, int games, int seed) {
        return std::vector<std::string>{"--headless", "--autoplay",         "--games",    std::to_string(games),
                                        "--seed",     std::to_string(seed), "--data-dir", folder.str()};
    };
    // "game I score S moves M lines L frames F": the score and the lines of each whole game.
    auto results = [](const std::string& out) {
        std::vector<std::string> r;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream w(line);
            std::string game, i, score, s, moves, m, lines, l;
            if (w >> game >> i >> score >> s >> moves >> m >> lines >> l && game == "game")
                r.push_back(score + " " + s + " " + lines + " " + l);
        }
        return r;
    };
    std::vector<std::string> whole;
    {
        ChildGame g(autoplay(reference, 3, 11), err);
        whole = results(g.readAll());
    }
    ASSERT_EQ(whole.size(), 3u);

    // Killed while a game is kept (the file is there only from a game's first hand to its end);
    // a kill that came just after a game over, or between the two saves of its end, is tried
    // again.
    std::unique_ptr<TempDataDir> dir;
    auto keptThere = [&] { return fs::exists(dir->path() / "game.dat"); };
    for (int attempt = 0; attempt < 5; ++attempt) {
        dir = std::make_unique<TempDataDir>();
        ChildGame g(autoplay(*dir, 3, 11), err);
        auto waitForKept = [&] {
            for (int i = 0; i < 20000 && !keptThere(); ++i) std::this_thread::sleep_for(std::chrono::microseconds(250));
        };
        waitForKept();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));  // some moves in, maybe a later game
        waitForKept();
        g.kill9();
        if (continuable(dir->path())) break;
    }
    ASSERT_TRUE(continuable(dir->path())) << "never stopped mid-game";
    ChildGame g(autoplay(*dir, 1, 77), err);
    const std::vector<std::string> continued = results(g.readAll());
    ASSERT_EQ(continued.size(), 1u);
    EXPECT_NE(std::find(whole.begin(), whole.end(), continued[0]), whole.end())
        << continued[0] << " is the end of none of the games played without a stop";
}
