// The kept game's file: read back on the next run, removed when forgotten, and every damaged,
// truncated, impossible or already counted file refused without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/FilePreferenceStore.h"
#include "engine/services/TempDir.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/MemoryPreferenceStore.h"
#include "game/prefs/Preferences.h"

namespace {

using tess::KeptGame;
namespace fs = std::filesystem;

// One run of the game's start over a data folder: the record in memory, the kept game on disk.
struct KeeperRun {
    // Stands before the engine that is built on it, because members are destroyed in reverse order
    // and the engine must go first.
    eng::HeadlessBackend backend;
    eng::Services services;  // outlives the engine
    std::unique_ptr<eng::Engine> engine;
    // Set by the scene builder and owned by the scene, so it is valid only as long as the engine
    // lives.
    tess::GameKeeper* keeper = nullptr;

    // gamesFinished becomes timesPlayed in the record, the number against which the kept game's
    // own gamesFinished is weighed.
    explicit KeeperRun(const std::string& dir, float gamesFinished = 0) {
        auto prefs = std::make_unique<tess::testing::MemoryPreferenceStore>();
        tess::JsonPrefs record;
        record.timesPlayed = gamesFinished;
        // The record must be in the store before the scene loads, since the components read it
        // while they start.
        prefs->values["prff"] = record.toJson();
        services.preferences = std::move(prefs);
        // A real file store, so that encryption, removal and setting aside are seen on disk and
        // can pass from one run to the next.
        services.keptGame = std::make_unique<eng::FilePreferenceStore>((fs::path(dir) / "game.dat").string());
        engine = std::make_unique<eng::Engine>(backend);
        engine->log().setEcho(false);
        engine->setServices(&services);
        // The scene is built inside loadAdditive, so keeper is already set when the constructor
        // returns.
        engine->scenes().setImmediateLoads(true);
        engine->scenes().registerBuilder("Scenes/K", [this](eng::Scene& sc) {
            auto& m = sc.createRoot("Managers");
            m.addComponent<tess::GameManagerSingleton>();
            m.addComponent<tess::Preferences>();
            keeper = &m.addComponent<tess::GameKeeper>();
        });
        engine->scenes().loadAdditive("Scenes/K");
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (auto& l : engine->log().lines())
            if (l.level == eng::Log::Level::Warning) out.push_back(l.text);
        return out;
    }
};

// A game that passes the checks, so a refusal in a test comes from the change made there. The
// score of 40 covers 3 cells plus 2 lines of 8, which is 19, and no row or column is full.
KeptGame sample() {
    KeptGame g;
    g.occupied = {{1, 1}, {2, 1}, {6, 5}};
    g.tray = {{1, 4}, {2, 9}};
    g.score = 40;
    g.lines = 2;
    g.random = {123456789u, 987654321u};
    return g;
}

// Writes `text` as the kept game, encrypted as the game would.
void writeKept(const std::string& dir, const std::string& text) {
    eng::FilePreferenceStore st((fs::path(dir) / "game.dat").string());
    // Opened with the game's own password and salt, otherwise the file would be refused as
    // unreadable before its content is looked at. A failed ASSERT here leaves only this helper,
    // not the calling test.
    ASSERT_TRUE(st.open(tess::Preferences::uuu, tess::Preferences::ppp));
    st.setString(tess::GameKeeper::kKey, text);
    ASSERT_TRUE(st.commit());
}

}  // namespace

TEST(KeptGameFile, AKeptGameIsReadOnTheNextRunAndForgettingItRemovesTheFile) {
    svctest::TempDir dir;
    const std::string file = dir.file("game.dat");
    {
        // The block ends the first run before the next begins, so that only the file can carry the
        // game over.
        KeeperRun run(dir.path());
        EXPECT_FALSE(run.keeper->hasGame());
        run.keeper->keep(sample());
        EXPECT_TRUE(fs::exists(file));
        // The member name would be found in plain JSON, so its absence shows that the text was not
        // written as it is.
        EXPECT_EQ(svctest::readFile(file).find("occupied"), std::string::npos) << "the file is encrypted";
    }
    {
        KeeperRun run(dir.path());
        ASSERT_TRUE(run.keeper->hasGame());
        EXPECT_EQ(*run.keeper->game(), sample());
        run.keeper->forget();
        EXPECT_FALSE(run.keeper->hasGame());
        EXPECT_FALSE(fs::exists(file));
        // Forgetting is an ordinary step: the file goes without a warning.
        EXPECT_TRUE(run.warnings().empty());
    }
    KeeperRun after(dir.path());
    EXPECT_FALSE(after.keeper->hasGame());
}

TEST(KeptGameFile, EveryDamagedByteAndEveryTruncationIsKeptAsideWithOneWarning) {
    svctest::TempDir dir;
    const std::string file = dir.file("game.dat");
    {
        KeeperRun run(dir.path());
        run.keeper->keep(sample());
    }
    const std::string good = svctest::readFile(file);
    // Makes sure the two loops below have a real file to work through and do not pass on an empty
    // one.
    ASSERT_GT(good.size(), 40u);
    auto expectRefused = [&](const std::string& bytes, const std::string& what) {
        // Each case writes the whole file anew and starts a new run, so no damage adds up.
        svctest::writeFile(file, bytes);
        KeeperRun run(dir.path());
        EXPECT_FALSE(run.keeper->hasGame()) << what;
        EXPECT_EQ(run.warnings().size(), 1u) << what;
        EXPECT_FALSE(fs::exists(file)) << what;
        EXPECT_EQ(svctest::readFile(file + ".corrupt-1"), bytes) << what << ": kept aside as it was";
        // Cleared so that the next case gets the number 1 again.
        fs::remove(file + ".corrupt-1");
    };
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // Flipping one bit always gives a different byte, for example 0x41 becomes 0x61.
        bad[i] = static_cast<char>(bad[i] ^ 0x20);
        expectRefused(bad, "byte " + std::to_string(i));
    }
    // Starts with an empty file and stops one byte short of the whole, which would be accepted.
    for (std::size_t n = 0; n < good.size(); ++n) expectRefused(good.substr(0, n), "cut at " + std::to_string(n));
}

TEST(KeptGameFile, ImpossibleGamesAndOtherVersionsAreKeptAsideAndNamed) {
    // `change` spoils a valid game and `named` is a piece of the warning it must cause.
    struct Case {
        const char* what;
        std::function<void(KeptGame&)> change;
        const char* named;
    };
    const Case cases[] = {
        {"full row",
         [](KeptGame& g) {
             // Row 3 is empty in the sample, so x from 0 to 7 fills it without repeating a cell.
             for (int x = 0; x < 8; ++x) g.occupied.push_back({x, 3});
         },
         "row 3"},
        {"cell off the board",
         [](KeptGame& g) {
             // The indexes end at 7, so 8 is the first one outside.
             g.occupied.push_back({8, 8});
         },
         "off the board"},
        {"unknown kind", [](KeptGame& g) { g.tray[0].kind = 40; }, "kind"},
    };
    for (const Case& c : cases) {
        svctest::TempDir dir;
        KeptGame g = sample();
        c.change(g);
        // The file decrypts properly here, so the refusal must come from the checks on the game
        // itself.
        writeKept(dir.path(), g.toJson());
        KeeperRun run(dir.path());
        EXPECT_FALSE(run.keeper->hasGame()) << c.what;
        ASSERT_EQ(run.warnings().size(), 1u) << c.what;
        EXPECT_NE(run.warnings()[0].find(c.named), std::string::npos) << run.warnings()[0];
        EXPECT_TRUE(fs::exists(dir.file("game.dat.corrupt-1"))) << c.what;
    }
    svctest::TempDir dir;
    std::string text = sample().toJson();
    // 11 is the length of the text being replaced. If that text were not found, replace would
    // throw and the test would fail instead of passing on an unchanged file.
    text.replace(text.find("\"version\":1"), 11, "\"version\":7");
    writeKept(dir.path(), text);
    KeeperRun run(dir.path());
    EXPECT_FALSE(run.keeper->hasGame());
    ASSERT_EQ(run.warnings().size(), 1u);
    EXPECT_NE(run.warnings()[0].find("format 7"), std::string::npos) << run.warnings()[0];
}

// Killed after the end of the game was saved in the record but before its file went.
TEST(KeptGameFile, AGameTheRecordHasAlreadyCountedIsRemovedNotContinued) {
    svctest::TempDir dir;
    KeptGame g = sample();
    g.gamesFinished = 2;
    writeKept(dir.path(), g.toJson());
    {
        // The game was kept with 2 games finished and the record also says 2, so it has not ended
        // yet and may go on. This run must leave the file for the next one.
        KeeperRun sameCount(dir.path(), 2);
        EXPECT_TRUE(sameCount.keeper->hasGame());
    }
    // The record says 3, one more than the kept game knew, so its end is already counted and
    // playing on would count it twice.
    KeeperRun counted(dir.path(), 3);
    EXPECT_FALSE(counted.keeper->hasGame());
    EXPECT_FALSE(fs::exists(dir.file("game.dat")));
    EXPECT_TRUE(counted.warnings().empty());
}
