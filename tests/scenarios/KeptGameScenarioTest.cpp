// A game in progress through the real scenes: kept when the window closes and continued by Play,
// kept by Home, gone after game over and a confirmed Restart, and a bad kept file answered with a new game.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/GameDriver.h"
#include "engine/backend/DataFolder.h"
#include "engine/services/DataFile.h"
#include "engine/services/FilePreferenceStore.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/KeptGame.h"
#include "game/prefs/Preferences.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"

using namespace tess;
using tess::testing::StartedGame;
using tess::testing::TempDataDir;
namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Play (or Continue), then two frames for the tray's playable marks to settle.
void playOn(StartedGame& r) {
    r.play();
    r.driver.frames(2);
}

bool kept(const StartedGame& r) { return has(r.driver.stateLine(), " kept=1"); }

}  // namespace

TEST(KeptGameScenario, ClosingMidGameKeepsItAndContinueGoesOnAsIfNeverStopped) {
    TempDataDir reference, dir;
    // Good moves first (lines clear, praise words draw from the generator), then the game is
    // lost on purpose so that it ends soon.
    auto wellPlayed = [](std::size_t move) { return move < 40; };
    // The same game played without a stop, move by move.
    std::vector<std::string> uninterrupted;
    {
        StartedGame r(reference.str(), 21);
        playOn(r);
        while (r.move(wellPlayed(uninterrupted.size()))) uninterrupted.push_back(r.seen());
    }
    ASSERT_GT(uninterrupted.size(), 45u);

    const std::size_t stopAfter = 17;
    {
        StartedGame r(dir.str(), 21);
        EXPECT_FALSE(kept(r));
        playOn(r);
        for (std::size_t i = 0; i < stopAfter; ++i) r.move(wellPlayed(i));
        ASSERT_EQ(r.seen(), uninterrupted[stopAfter - 1]);
        EXPECT_TRUE(kept(r));
    }  // the window closes

    // Another seed: whatever this run would draw, the kept game's own generator goes on.
    StartedGame r(dir.str(), 999);
    EXPECT_TRUE(kept(r));
    EXPECT_TRUE(has(r.labels(), "PlayButton: Continue")) << r.labels();
    playOn(r);
    EXPECT_EQ(r.seen(), uninterrupted[stopAfter - 1]);
    for (std::size_t i = stopAfter; r.move(wellPlayed(i)); ++i) {
        ASSERT_LT(i, uninterrupted.size());
        ASSERT_EQ(r.seen(), uninterrupted[i]) << "move " << i + 1;
    }
    // Counted once, at its end.
    const JsonPrefs& record = r.driver.manager()->getJsonPrefs();
    EXPECT_EQ(record.timesPlayed, 1.0f);
    EXPECT_EQ(record.totalScore, r.driver.manager()->lastScore);
    EXPECT_FALSE(kept(r));
}

TEST(KeptGameScenario, GameOverAndAConfirmedRestartEndTheKeptGameAndHomeKeepsIt) {
    enum class End { GameOver, Restart, Home };
    for (End end : {End::GameOver, End::Restart, End::Home}) {
        SCOPED_TRACE(end == End::GameOver ? "game over" : end == End::Restart ? "restart" : "home");
        TempDataDir dir;
        const fs::path file = dir.path() / "game.dat";
        std::string before;
        {
            StartedGame r(dir.str(), 5);
            playOn(r);
            for (int i = 0; i < 4; ++i) r.move(false);
            ASSERT_TRUE(kept(r));
            before = r.seen();
            r.app.flushSaves();  // the kept game is written behind the play
            ASSERT_TRUE(fs::exists(file));
            switch (end) {
                case End::GameOver:
                    while (r.move(false)) {}
                    EXPECT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("PlayAgainButton"); }, 3600));
                    EXPECT_EQ(r.driver.manager()->getJsonPrefs().timesPlayed, 1.0f) << "the record was saved";
                    break;
                case End::Restart:
                    ASSERT_TRUE(r.driver.tap("PauseButton"));
                    // Restart asks first; no goes back to the pause panel with the game as it was.
                    ASSERT_TRUE(r.driver.tap("RestartButton"));
                    EXPECT_TRUE(has(r.labels(), "ConfirmText: Start a new game? This one ends.")) << r.labels();
                    ASSERT_TRUE(r.driver.tap("ConfirmNo"));
                    EXPECT_FALSE(r.driver.controlShown("ConfirmYes"));
                    EXPECT_TRUE(r.driver.controlShown("ResumeButton"));
                    EXPECT_TRUE(kept(r));
                    EXPECT_EQ(r.seen(), before);
                    ASSERT_TRUE(r.driver.tap("RestartButton"));
                    ASSERT_TRUE(r.driver.tap("ConfirmYes"));
                    EXPECT_FALSE(kept(r));
                    r.app.flushSaves();
                    EXPECT_FALSE(fs::exists(file));
                    r.driver.waitFor([&] { return kept(r); }, 600);  // the new game's first hand
                    EXPECT_FALSE(r.driver.controlShown("ConfirmYes"));
                    break;
                case End::Home:
                    ASSERT_TRUE(r.driver.tap("PauseButton"));
                    ASSERT_TRUE(r.driver.tap("HomeButton"));
                    ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("PlayButton"); }, 600));
                    EXPECT_TRUE(has(r.labels(), "PlayButton: Continue")) << r.labels();
                    // Continue in the same run takes the game up where it was left.
                    playOn(r);
                    EXPECT_EQ(r.seen(), before);
                    ASSERT_TRUE(r.driver.tap("PauseButton"));
                    ASSERT_TRUE(r.driver.tap("HomeButton"));
                    ASSERT_TRUE(r.driver.waitFor([&] { return r.driver.controlShown("PlayButton"); }, 600));
                    break;
            }
            r.app.flushSaves();
            EXPECT_EQ(fs::exists(file), end != End::GameOver) << "a game over leaves nothing to continue";
        }
        StartedGame next(dir.str(), 6);
        EXPECT_EQ(kept(next), end != End::GameOver);
        playOn(next);
        const std::string seen = next.seen();
        if (end == End::Home) {
            EXPECT_EQ(seen, before);
        } else {
            // The old game is gone: the board is a fresh one.
            EXPECT_FALSE(has(seen, "F,")) << seen;
            EXPECT_TRUE(has(seen, "score 0 ")) << seen;
        }
    }
}

TEST(KeptGameScenario, ADamagedOrImpossibleKeptGameIsSetAsideAndANewGameOffered) {
    // Another board size is a possible game, but not on this board: refused at start all the
    // same, so that Continue is never offered for it.
    enum class Bad { Byte, FullColumn, OtherBoard };
    for (Bad bad : {Bad::Byte, Bad::FullColumn, Bad::OtherBoard}) {
        TempDataDir dir;
        const fs::path file = dir.path() / "game.dat";
        {
            StartedGame r(dir.str(), 8);
            playOn(r);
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
            if (bad == Bad::FullColumn)
                for (int y = 0; y < 8; ++y) g.occupied.push_back({2, y});
            else
                g.boardSize = 9;
            g.score = 100;
            eng::FilePreferenceStore st(file.string());
            ASSERT_TRUE(st.open(Preferences::uuu, Preferences::ppp));
            st.setString(GameKeeper::kKey, g.toJson());
            ASSERT_TRUE(st.commit());
        }
        StartedGame r(dir.str(), 8);
        EXPECT_FALSE(kept(r));
        EXPECT_TRUE(has(r.labels(), "PlayButton: Play")) << r.labels();
        EXPECT_TRUE(fs::exists(dir.path() / "game.dat.corrupt-1"));
        int warnings = 0;
        for (auto& l : r.app.engine().log().lines()) warnings += l.level == eng::Log::Level::Warning;
        EXPECT_EQ(warnings, 1);
        playOn(r);
        EXPECT_FALSE(has(r.seen(), "F,"));
        EXPECT_EQ(r.driver.trayLines().size(), 3u);
    }
}

TEST(KeptGameScenario, ContinueShowsTheKeptScoreFromItsFirstFrame) {
    TempDataDir dir;
    std::string score;
    {
        StartedGame r(dir.str(), 3);
        playOn(r);
        for (int i = 0; i < 3; ++i) r.move();
        ASSERT_GT(r.driver.board()->currentScore, 0);
        score = std::to_string(r.driver.board()->currentScore);
    }
    StartedGame r(dir.str(), 3);
    ASSERT_TRUE(r.driver.tap("PlayButton"));  // Continue
    const std::string labels = r.labels();
    EXPECT_TRUE(has(labels, "ScoreLabel: " + score + "\n")) << labels;
    // The first game's score is above the saved best of 0.
    EXPECT_TRUE(has(labels, "HighLabel: " + score + "\n")) << labels;
}

namespace {

// The record as the disk holds it (a fresh read, not the running game's memory).
JsonPrefs storedRecord(const fs::path& dir) {
    eng::FilePreferenceStore st((dir / eng::kSaveFileName).string());
    EXPECT_TRUE(st.open(Preferences::uuu, Preferences::ppp));
    return JsonPrefs::fromJson(st.getString("prff"));
}

// Plays the game under way to its end, badly so that it ends soon; answers its final score.
int playToTheEnd(StartedGame& r) {
    while (r.move(false)) {}
    return r.driver.manager()->lastScore;
}

// Lifts any full disk a test left behind, whatever way it ends.
struct FullDisk {
    explicit FullDisk(const std::string& only = {}) { eng::DataFile::failWrites(ENOSPC, only); }
    ~FullDisk() { lift(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    void lift() { eng::DataFile::failWrites(0); }
};

}  // namespace

TEST(KeptGameScenario, AGameThatEndsOnAFullDiskIsCountedOnceWhenSpaceComesBack) {
    enum class Back { DuringTheRun, AtExit, AtTheNextStart, AfterTwoMoreStarts };
    for (Back back : {Back::DuringTheRun, Back::AtExit, Back::AtTheNextStart, Back::AfterTwoMoreStarts}) {
        SCOPED_TRACE(static_cast<int>(back));
        TempDataDir dir;
        const fs::path keptFile = dir.path() / eng::kKeptGameFileName;
        const std::string recordFile = (dir.path() / eng::kSaveFileName).string();
        int score = 0;
        {
            StartedGame r(dir.str(), 5);
            playOn(r);
            for (int i = 0; i < 3; ++i) r.move(false);
            r.app.flushSaves();  // the kept game is written behind the play
            ASSERT_TRUE(fs::exists(keptFile));
            // The whole disk fills during the run's first cases; in the later ones only the
            // record cannot be written, so the kept file marks the game as ended.
            const bool wholeDisk = back == Back::DuringTheRun || back == Back::AtExit;
            FullDisk full(wholeDisk ? std::string() : recordFile);
            score = playToTheEnd(r);
            ASSERT_GT(score, 0);
            r.app.flushSaves();
            EXPECT_TRUE(r.labelShown("NotSavedNotice"));
            EXPECT_EQ(storedRecord(dir.path()).timesPlayed, 0.0f) << "the disk has no room for it";
            EXPECT_TRUE(fs::exists(keptFile)) << "the kept game stays until the record counts it";
            EXPECT_EQ(r.driver.manager()->getJsonPrefs().timesPlayed, 1.0f);
            if (back == Back::DuringTheRun) {
                full.lift();
                // Tried again on a timer while the notice shows.
                ASSERT_TRUE(r.driver.waitFor([&] { return !r.labelShown("NotSavedNotice"); },
                                             static_cast<int>(GameKeeper::kRetrySeconds * 60) + 30));
                r.app.flushSaves();
                EXPECT_EQ(storedRecord(dir.path()).timesPlayed, 1.0f);
                EXPECT_FALSE(fs::exists(keptFile));
            }
            if (back == Back::AtExit) full.lift();  // and the run ends: its last try saves it
            if (back != Back::DuringTheRun && back != Back::AtExit) {
                r.app.flushSaves();
                EXPECT_TRUE(fs::exists(keptFile));
            }
        }
        if (back == Back::AfterTwoMoreStarts) {
            // A start that counts it but cannot save the record either, twice.
            for (int i = 0; i < 2; ++i) {
                FullDisk full(recordFile);
                StartedGame again(dir.str(), 6);
                EXPECT_FALSE(kept(again)) << "an ended game is never offered as Continue";
                EXPECT_EQ(again.driver.manager()->getJsonPrefs().timesPlayed, 1.0f);
            }
        }
        StartedGame next(dir.str(), 6);
        EXPECT_FALSE(kept(next));
        EXPECT_TRUE(has(next.labels(), "PlayButton: Play")) << next.labels();
        next.app.flushSaves();
        const JsonPrefs record = storedRecord(dir.path());
        EXPECT_EQ(record.timesPlayed, 1.0f) << "counted exactly once";
        EXPECT_EQ(record.totalScore, score);
        EXPECT_EQ(record.highScore, score);
        EXPECT_FALSE(fs::exists(keptFile));
        EXPECT_FALSE(next.labelShown("NotSavedNotice"));
    }
}

TEST(KeptGameScenario, AKeptScoreAtTheTopOfItsRangeStaysThereRatherThanWrappingBelowZero) {
    TempDataDir dir;
    {
        KeptGame g;
        g.score = std::numeric_limits<std::int32_t>::max();
        g.lines = std::numeric_limits<std::int32_t>::max() / 8;  // as many as such a score accounts for
        g.tray = {{0, 1}, {1, 2}, {2, 3}};
        g.random.inc = 1;
        eng::FilePreferenceStore st((dir.path() / eng::kKeptGameFileName).string());
        ASSERT_TRUE(st.open(Preferences::uuu, Preferences::ppp));
        st.setString(GameKeeper::kKey, g.toJson());
        ASSERT_TRUE(st.commit());
    }
    {
        StartedGame r(dir.str(), 4);
        ASSERT_TRUE(kept(r));
        playOn(r);
        for (int i = 0; i < 3 && r.move(); ++i)
            ASSERT_EQ(r.driver.board()->currentScore, std::numeric_limits<std::int32_t>::max());
        EXPECT_TRUE(has(r.driver.scoreLine(), "score 2147483647 ")) << r.driver.scoreLine();
    }
    StartedGame again(dir.str(), 4);
    ASSERT_TRUE(kept(again)) << "what was kept reads back";
}
