// A game in progress through the real scenes: kept when the window closes and continued by Play,
// gone after game over, Restart and Home, and a bad kept file answered with a new game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/AutoPlayer.h"
#include "app/GameDriver.h"
#include "engine/services/FilePreferenceStore.h"
#include "game/board/GameController.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/KeptGame.h"
#include "game/prefs/Preferences.h"
#include "scenarios/Players.h"
#include "scenarios/ScenarioWorld.h"

using namespace tess;
using tess::testing::quietOptions;
using tess::testing::TempDataDir;
namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One run of the game on a data folder, as a player would start it.
struct Session {
    explicit Session(const TempDataDir& dir, std::uint64_t seed)
        : app([&] {
              AppOptions o = quietOptions(dir.str());
              o.seed = seed;
              return o;
          }()),
          d(app) {
        std::string why;
        EXPECT_TRUE(app.start(&why)) << why;
        d.waitFor([&] { return d.controlShown("PlayButton"); }, 600);
    }
    std::string labels() const {
        std::string out;
        for (auto& l : d.labelLines()) out += l + "\n";
        return out;
    }
    // Play (or Continue) until the board is laid out and the tray settled.
    void play() {
        ASSERT_TRUE(d.tap("PlayButton"));
        ASSERT_TRUE(d.waitFor(
            [&] {
                GameController* gc = d.board();
                return gc && gc->StartAnimationisFinished && (!gc->blockLocation.empty() || gc->isGameOver);
            },
            600));
        d.frames(2);
    }
    // What the player sees of the game: board, tray with its playable marks, score.
    std::string seen() const {
        std::string out;
        for (auto& l : d.boardLines()) out += l + "\n";
        for (auto& l : d.trayLines()) out += l + "\n";
        return out + d.scoreLine();
    }
    // One move of the built-in player's choice (or a wait when nothing is playable); false at the end.
    bool move(bool wellPlayed = true) {
        GameController* gc = d.board();
        if (!gc || gc->isGameOver) return false;
        PlayerMove m = tess::testing::nextMove(*gc, wellPlayed);
        if (m.slot < 0)
            d.frames(1);
        else
            EXPECT_EQ(d.place(m.slot, m.x, m.y), "placed");
        d.frames(2);
        return true;
    }
    bool kept() const { return has(d.stateLine(), " kept=1"); }
    GameApp app;
    GameDriver d;
};

}  // namespace

TEST(KeptGameScenario, ClosingMidGameKeepsItAndContinueGoesOnAsIfNeverStopped) {
    TempDataDir reference, dir;
    // Good moves first (lines clear, praise words draw from the generator), then the game is
    // lost on purpose so that it ends soon.
    auto wellPlayed = [](std::size_t move) { return move < 40; };
    // The same game played without a stop, move by move.
    std::vector<std::string> uninterrupted;
    {
        Session r(reference, 21);
        r.play();
        while (r.move(wellPlayed(uninterrupted.size()))) uninterrupted.push_back(r.seen());
    }
    ASSERT_GT(uninterrupted.size(), 45u);

    const std::size_t stopAfter = 17;
    {
        Session r(dir, 21);
        EXPECT_FALSE(r.kept());
        r.play();
        for (std::size_t i = 0; i < stopAfter; ++i) r.move(wellPlayed(i));
        ASSERT_EQ(r.seen(), uninterrupted[stopAfter - 1]);
        EXPECT_TRUE(r.kept());
    }  // the window closes

    // Another seed: whatever this run would draw, the kept game's own generator goes on.
    Session r(dir, 999);
    EXPECT_TRUE(r.kept());
    EXPECT_TRUE(has(r.labels(), "PlayButton: Continue")) << r.labels();
    r.play();
    EXPECT_EQ(r.seen(), uninterrupted[stopAfter - 1]);
    for (std::size_t i = stopAfter; r.move(wellPlayed(i)); ++i) {
        ASSERT_LT(i, uninterrupted.size());
        ASSERT_EQ(r.seen(), uninterrupted[i]) << "move " << i + 1;
    }
    // Counted once, at its end.
    const JsonPrefs& record = r.d.manager()->getJsonPrefs();
    EXPECT_EQ(record.timesPlayed, 1.0f);
    EXPECT_EQ(record.totalScore, r.d.manager()->lastScore);
    EXPECT_FALSE(r.kept());
}

TEST(KeptGameScenario, GameOverRestartAndHomeEachEndTheKeptGame) {
    enum class End { GameOver, Restart, Home };
    for (End end : {End::GameOver, End::Restart, End::Home}) {
        SCOPED_TRACE(end == End::GameOver ? "game over" : end == End::Restart ? "restart" : "home");
        TempDataDir dir;
        const fs::path file = dir.path() / "game.dat";
        {
            Session r(dir, 5);
            r.play();
            for (int i = 0; i < 4; ++i) r.move(false);
            ASSERT_TRUE(r.kept());
            r.app.flushSaves();  // the kept game is written behind the play
            ASSERT_TRUE(fs::exists(file));
            switch (end) {
                case End::GameOver:
                    while (r.move(false)) {}
                    EXPECT_TRUE(r.d.waitFor([&] { return r.d.controlShown("PlayAgainButton"); }, 3600));
                    EXPECT_EQ(r.d.manager()->getJsonPrefs().timesPlayed, 1.0f) << "the record was saved";
                    break;
                case End::Restart:
                    ASSERT_TRUE(r.d.tap("PauseButton"));
                    ASSERT_TRUE(r.d.tap("RestartButton"));
                    EXPECT_FALSE(r.kept());
                    r.app.flushSaves();
                    EXPECT_FALSE(fs::exists(file));
                    r.d.waitFor([&] { return r.kept(); }, 600);  // the new game's first hand
                    break;
                case End::Home:
                    ASSERT_TRUE(r.d.tap("PauseButton"));
                    ASSERT_TRUE(r.d.tap("HomeButton"));
                    ASSERT_TRUE(r.d.waitFor([&] { return r.d.controlShown("PlayButton"); }, 600));
                    EXPECT_TRUE(has(r.labels(), "PlayButton: Play")) << r.labels();
                    break;
            }
            r.app.flushSaves();
            EXPECT_EQ(fs::exists(file), end == End::Restart) << "only the restarted game is kept";
        }
        Session next(dir, 6);
        EXPECT_EQ(next.kept(), end == End::Restart);
        next.play();
        // Either way the board is a fresh one: the old game is gone.
        const std::string seen = next.seen();
        EXPECT_FALSE(has(seen, "F,")) << seen;
        EXPECT_TRUE(has(seen, "score 0 ")) << seen;
    }
}

TEST(KeptGameScenario, ADamagedOrImpossibleKeptGameIsSetAsideAndANewGameOffered) {
    enum class Bad { Byte, FullColumn };
    for (Bad bad : {Bad::Byte, Bad::FullColumn}) {
        TempDataDir dir;
        const fs::path file = dir.path() / "game.dat";
        {
            Session r(dir, 8);
            r.play();
            for (int i = 0; i < 3; ++i) r.move();
        }
        if (bad == Bad::Byte) {
            // One byte inverted: whatever it held, the file is damaged.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(40);
            const int old = f.get();
            ASSERT_NE(old, EOF);
            f.seekp(40);
            f.put(static_cast<char>(~old));
        } else {
            KeptGame g;
            for (int y = 0; y < 8; ++y) g.occupied.push_back({2, y});
            g.score = 100;
            eng::FilePreferenceStore st(file.string());
            ASSERT_TRUE(st.open(Preferences::uuu, Preferences::ppp));
            st.setString(GameKeeper::kKey, g.toJson());
            ASSERT_TRUE(st.commit());
        }
        Session r(dir, 8);
        EXPECT_FALSE(r.kept());
        EXPECT_TRUE(has(r.labels(), "PlayButton: Play")) << r.labels();
        EXPECT_TRUE(fs::exists(dir.path() / "game.dat.corrupt-1"));
        int warnings = 0;
        for (auto& l : r.app.engine().log().lines()) warnings += l.level == eng::Log::Level::Warning;
        EXPECT_EQ(warnings, 1);
        r.play();
        EXPECT_FALSE(has(r.seen(), "F,"));
        EXPECT_EQ(r.d.trayLines().size(), 3u);
    }
}
