// Whole games through the real scenes: a double line clear, game over to the score screen,
// play again, saved progress across runs, and the encrypted store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/GameDriver.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/services/DataFolderLock.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/board/GameController.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/LocalizedText.h"
#include "game/prefs/JsonPrefs.h"
#include "scenarios/Players.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"
#include "scenes/ScreenTexts.h"

#include <nlohmann/json.hpp>

using namespace tess;
using tess::testing::quietOptions;
using tess::testing::StartedGame;
using tess::testing::TempDataDir;

namespace {

namespace svc {
std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace svc

// Plays one whole game in `dir` and answers its score (-1 when it could not be played).
int playOneGameIn(const std::string& dir, std::uint64_t seed) {
    StartedGame run(dir, seed);
    AutoPlayer player(run.app);
    std::ostringstream out;
    if (!player.run(1, out)) {
        ADD_FAILURE() << out.str();
        return -1;
    }
    return player.results()[0].score;
}

// Starts the game on a copy of its assets that `breakIt` has damaged; answers why the start
// was refused ("" when it was not).
std::string whyAStartOnDamagedAssetsFails(const std::function<void(const std::filesystem::path&)>& breakIt) {
    TempDataDir assets;
    std::filesystem::copy(TESSARINE_ASSET_DIR, assets.path(), std::filesystem::copy_options::recursive);
    breakIt(assets.path());
    setenv("TESSARINE_ASSETS", assets.str().c_str(), 1);
    TempDataDir dir;
    GameApp app(quietOptions(dir.str()));
    std::string why;
    const bool started = app.start(&why);
    unsetenv("TESSARINE_ASSETS");
    EXPECT_FALSE(started);
    return why;
}

}  // namespace

TEST(GameScenario, ADropThatClearsARowAndAColumnAtOnce) {
    TempDataDir dir;
    StartedGame run(dir.str());
    run.play();
    GameController& gc = *run.driver.board();
    auto tray = gc.trayBlocks();
    ASSERT_FALSE(tray.empty());
    const auto& block = tray.front();
    // Land the block with its origin on (4, 4); fill the row and the column through its first
    // square except where its own squares will go, so the drop completes both lines.
    const int ox = 4, oy = 4;
    for (auto& s : block.coords) {
        ASSERT_GE(ox + s.x, 0);
        ASSERT_LT(ox + s.x, 8);
        ASSERT_GE(oy + s.y, 0);
        ASSERT_LT(oy + s.y, 8);
    }
    const int cx = ox + block.coords[0].x, cy = oy + block.coords[0].y;
    auto coveredByBlock = [&](int x, int y) {
        for (auto& s : block.coords)
            if (ox + s.x == x && oy + s.y == y) return true;
        return false;
    };
    int filled = 0;
    for (int i = 0; i < 8; ++i)
        for (auto [x, y] : {std::pair{i, cy}, std::pair{cx, i}}) {
            if (coveredByBlock(x, y) || !gc.tileIsEmpty(x, y)) continue;
            run.fill(x, y);
            ++filled;
        }
    ASSERT_GT(filled, 0);
    run.backend().takePlayed();
    int before = gc.currentScore;
    EXPECT_EQ(run.driver.place(block.slot, ox, oy), "placed");
    run.driver.frames(2);
    GameController& after = *run.driver.board();
    EXPECT_EQ(after.currentScore - before, static_cast<int>(block.coords.size()) + 16);
    EXPECT_EQ(after.totalLinesCleared, 2);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(after.tileIsEmpty(i, cy)) << "row tile " << i;
        EXPECT_TRUE(after.tileIsEmpty(cx, i)) << "column tile " << i;
    }
    auto played = run.backend().takePlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "line"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "drop"), played.end());
    // One of the praise words is up, and bursts are flying.
    std::string shown;
    for (auto* go : run.app.engine().ui().shownGraphics()) shown += go->name() + " ";
    EXPECT_TRUE(shown.find("Fantastic") != std::string::npos || shown.find("Amazing") != std::string::npos ||
                shown.find("Awesome") != std::string::npos)
        << shown;
    run.driver.frames(10);
    int sparks = 0;
    for (auto& item : run.backend().lastFrame().items) sparks += item.kind == eng::DrawKind::Particle && item.additive;
    EXPECT_GT(sparks, 0);
}

TEST(GameScenario, GamesEndOnTheScoreScreenAndProgressIsSavedAcrossRuns) {
    TempDataDir dir;
    std::vector<GameResult> results;
    {
        StartedGame run(dir.str(), 3);
        AutoPlayer player(run.app);
        std::ostringstream out;
        ASSERT_TRUE(player.run(2, out)) << out.str();
        results = player.results();
        GameManagerSingleton* gm = run.driver.manager();
        ASSERT_NE(gm, nullptr);
        const JsonPrefs& rec = gm->getJsonPrefs();
        EXPECT_EQ(rec.totalScore, results[0].score + results[1].score);
        EXPECT_EQ(rec.highScore, std::max(results[0].score, results[1].score));
        EXPECT_EQ(rec.timesPlayed, 2.0f);
        EXPECT_EQ(gm->beatHigh, results[1].score >= results[0].score);
        EXPECT_EQ(gm->state, GameManagerSingleton::GameState::SCORE);
        // The score screen counted up to exactly the last score.
        const std::string labels = run.labels();
        EXPECT_NE(labels.find("ScoreValue: " + std::to_string(results[1].score)), std::string::npos) << labels;
        EXPECT_NE(labels.find("TotalValue: " + std::to_string(rec.totalScore)), std::string::npos) << labels;
    }
    // A second run in the same folder shows the saved high score.
    StartedGame again(dir.str());
    again.play();
    EXPECT_EQ(again.driver.board()->highScore, std::max(results[0].score, results[1].score));
    EXPECT_EQ(again.driver.manager()->getJsonPrefs().totalScore, results[0].score + results[1].score);

    // The store keeps none of it readable.
    std::ifstream in(dir.path() / "preferences.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    // Runs of four bytes or more only: a shorter one turns up in random bytes now and then.
    for (const char* word : {"highScore", "totalScore", "prff", "language", "\"prff\""})
        EXPECT_EQ(bytes.find(word), std::string::npos) << word;
}

TEST(GameScenario, ProgressSavedInTheOldWindowFolderIsMovedAndPlayedOn) {
    TempDataDir home;
    setenv("XDG_DATA_HOME", home.str().c_str(), 1);
    const std::filesystem::path old = home.path() / "Tessarine" / "Tessarine";
    std::filesystem::create_directories(old);
    const int first = playOneGameIn(old.string(), 5);
    // No data folder given: the game's own, which takes over the old save.
    StartedGame again("");
    again.play();
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(again.driver.manager()->getJsonPrefs().totalScore, first);
    EXPECT_TRUE(std::filesystem::exists(home.path() / "tessarine" / "preferences.dat"));
    EXPECT_FALSE(std::filesystem::exists(old / "preferences.dat"));
}

// Plays the running game to its end, well or badly; answers the frames from the end of the game
// to the advert, and the final score.
std::pair<int, int> playToTheAdvert(StartedGame& run, bool wellPlayed) {
    GameDriver& d = run.driver;
    for (int guard = 0; guard < 20000; ++guard) {
        GameController* gc = d.board();
        if (!gc || gc->isGameOver) break;
        PlayerMove m = tess::testing::nextMove(*gc, wellPlayed);
        if (m.slot < 0)
            d.frames(1);
        else
            d.place(m.slot, m.x, m.y);
    }
    int score = d.board() ? d.board()->currentScore : -1;
    int frames = 0;
    while (!d.stateLine().starts_with("state AD ") && frames < 1000) {
        d.frames(1);
        ++frames;
    }
    return {frames, score};
}

TEST(GameScenario, TheNewHighScoreCelebrationDelaysTheAdvertAndOnlyForANewHigh) {
    TempDataDir dir;
    StartedGame run(dir.str(), 5);
    run.play();
    // 2.3 s of game-over message, and 2.4 s more of celebration after a new high score.
    auto [celebrated, first] = playToTheAdvert(run, true);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(run.driver.manager()->beatHigh);
    EXPECT_NEAR(celebrated, 282, 4);

    ASSERT_TRUE(run.driver.waitFor([&] { return run.driver.controlShown("PlayAgainButton"); }, 3600));
    run.play("PlayAgainButton");
    auto [plain, second] = playToTheAdvert(run, false);
    ASSERT_LT(second, first) << "the losing player has to lose";
    EXPECT_FALSE(run.driver.manager()->beatHigh);
    EXPECT_NEAR(plain, 138, 4);
    ASSERT_TRUE(run.driver.waitFor([&] { return run.driver.controlShown("PlayAgainButton"); }, 3600));
    run.driver.frames(150);
    const std::string labels = run.labels();
    EXPECT_NE(labels.find("ScoreValue: " + std::to_string(second)), std::string::npos) << labels;
    EXPECT_NE(labels.find("HighValue: " + std::to_string(first)), std::string::npos) << labels;
    EXPECT_NE(labels.find("TotalValue: " + std::to_string(first + second)), std::string::npos) << labels;
}

// Taps where players look for an advert's close button, the game's own controls under the card,
// and the back key: none of them reach the game, which ends on its own score screen.
TEST(GameScenario, NothingUnderTheAdvertReacts) {
    TempDataDir dir;
    StartedGame run(dir.str(), 5, 3.0);
    run.play();
    auto [frames, score] = playToTheAdvert(run, false);
    ASSERT_GT(score, 0);
    GameDriver& d = run.driver;
    // Pressed where the controls lie under the card, as a finger would.
    EXPECT_FALSE(d.tap("PauseButton")) << "the driver does not tap through the card";
    for (const char* name :
         {"PauseButton", "RestartButton", "HomeButton", "ResumeButton", "PauseButton", "HomeButton"}) {
        if (eng::Selectable* c = run.app.engine().ui().findShownControl(name)) {
            eng::Vec2 at = c->gameObject().transform().worldRect().center();
            run.backend().pointerDown(at);
            d.frames(1);
            run.backend().pointerUp(at);
        }
        d.frames(3);
    }
    run.backend().pressBack();
    d.frames(2);
    EXPECT_TRUE(d.stateLine().starts_with("state AD page GAME_SCREEN isGameOver=1 isPaused=0")) << d.stateLine();
    ASSERT_TRUE(d.waitFor([&] { return d.controlShown("PlayAgainButton"); }, 400));
    d.frames(120);
    EXPECT_TRUE(d.stateLine().starts_with("state SCORE page SCORE_SCREEN isGameOver=1 isPaused=0")) << d.stateLine();
    EXPECT_FALSE(d.controlShown("ResumeButton"));
    const std::string labels = run.labels();
    EXPECT_NE(labels.find("ScoreValue: " + std::to_string(score) + "\n"), std::string::npos) << labels;
    // Play again deals a hand at once: no pause panel is left open over the new game.
    run.play("PlayAgainButton");
    EXPECT_TRUE(d.stateLine().starts_with("state GAME page GAME_SCREEN isGameOver=0 isPaused=0")) << d.stateLine();
}

// The pointer left resting over the pause button (a press slid onto it and let go there, or a
// mouse hovering) when the tray comes to fit nowhere: the game still ends within a few frames.
TEST(GameScenario, ATrayThatFitsNowhereEndsTheGameWithThePointerRestingOnAControl) {
    TempDataDir dir;
    StartedGame run(dir.str());
    run.play();
    eng::Selectable* pause = run.app.engine().ui().findShownControl("PauseButton");
    ASSERT_TRUE(pause);
    run.driver.press({0, 0});  // on the board, away from every control
    const eng::Vec2 onPause = pause->gameObject().transform().worldRect().center();  // a screen point
    const eng::Vec3 world = eng::Camera::main()->screenToWorld({onPause.x, onPause.y, 0});
    run.driver.move({world.x, world.y});
    run.driver.release();
    ASSERT_TRUE(run.app.engine().ui().isPointerOverControl());
    ASSERT_TRUE(run.driver.controlShown("PauseButton")) << "sliding onto the button did not press it";
    GameController& gc = *run.driver.board();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) run.fill(x, y);
    ASSERT_FALSE(gc.checkIfBlocksFit());  // as the release of a drop does
    EXPECT_TRUE(run.driver.waitFor([&] { return run.driver.board() && run.driver.board()->isGameOver; }, 3))
        << run.driver.stateLine();
}

// A player clicking faster than the frames come (30 clicks a second on a slow machine): a tap on
// Pause after the burst pauses the game within a few frames, not a frame per click later.
TEST(GameScenario, ATapOnPauseAfterABurstOfClicksTakesEffectAtOnce) {
    TempDataDir dir;
    StartedGame run(dir.str());
    run.play();
    eng::Selectable* pause = run.app.engine().ui().findShownControl("PauseButton");
    ASSERT_TRUE(pause);
    const eng::Vec2 onPause = pause->gameObject().transform().worldRect().center();  // a screen point
    const eng::Vec3 board = eng::Camera::main()->worldToScreen({0, 0, 0});            // no control there
    eng::Backend& b = run.app.backend();
    using T = eng::PointerEvent::Type;
    for (int i = 0; i < 40; ++i) {
        b.injectPointer({T::Down, {board.x, board.y}});
        b.injectPointer({T::Up, {board.x, board.y}});
    }
    b.injectPointer({T::Down, onPause});
    b.injectPointer({T::Up, onPause});
    EXPECT_TRUE(run.driver.waitFor([&] { return run.driver.manager()->isPaused; }, 6)) << run.driver.stateLine();
}

TEST(GameScenario, TheSameSeedPlaysTheSameGames) {
    auto play = [](std::uint64_t seed) {
        TempDataDir dir;
        StartedGame run(dir.str(), seed);
        AutoPlayer player(run.app);
        std::ostringstream out;
        EXPECT_TRUE(player.run(1, out));
        return out.str();
    };
    std::string a = play(11), b = play(11);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("game 1 score "), std::string::npos);
}

TEST(GameScenario, ABrokenTableStopsTheStartWithOneLine) {
    const std::string why = whyAStartOnDamagedAssetsFails([](const std::filesystem::path& assets) {
        std::ofstream(assets / "tables" / "probs8.json") << R"({"scores": [100], "probs": []})";
    });
    EXPECT_NE(why.find("probs8.json"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
}

TEST(GameScenario, ASecondCopyOnTheFolderPlaysSaysSoAndLeavesTheRecordToTheFirst) {
    TempDataDir dir;
    const int firstTotal = playOneGameIn(dir.str(), 3);
    const std::string before = svc::readBytes(dir.path() / "preferences.dat");
    // The first copy's lock, as another process holds it (a lock belongs to the open file).
    eng::DataFolderLock otherCopy;
    ASSERT_EQ(otherCopy.acquire(dir.str()), eng::DataFolderLock::Result::Held);

    StartedGame second(dir.str(), 5);
    ASSERT_TRUE(second.driver.waitFor([&] { return second.labelShown("OtherCopyNotice"); }, 10));
    EXPECT_EQ(second.driver.manager()->getJsonPrefs().totalScore, firstTotal);
    AutoPlayer player(second.app);
    std::ostringstream out;
    ASSERT_TRUE(player.run(1, out)) << out.str();
    EXPECT_EQ(second.app.saveFailures(), 0);
    EXPECT_FALSE(second.labelShown("NotSavedNotice"));
    EXPECT_TRUE(second.labelShown("OtherCopyNotice"));
    EXPECT_EQ(svc::readBytes(dir.path() / "preferences.dat"), before);
}

TEST(GameScenario, AFailedSaveShowsTheNoticeUntilTheNextGoodOne) {
    TempDataDir dir;
    // The store is a link into a folder that goes away while the game runs.
    std::filesystem::create_directories(dir.path() / "elsewhere");
    std::filesystem::create_symlink(dir.path() / "elsewhere" / "preferences.dat", dir.path() / "preferences.dat");
    StartedGame run(dir.str(), 3);
    auto noticeShown = [&] { return run.labelShown("NotSavedNotice"); };
    EXPECT_FALSE(noticeShown());
    std::filesystem::remove_all(dir.path() / "elsewhere");
    AutoPlayer player(run.app);
    std::ostringstream out;
    ASSERT_TRUE(player.run(1, out)) << out.str();
    EXPECT_GE(run.app.saveFailures(), 1);
    ASSERT_TRUE(run.driver.waitFor(noticeShown, 10));

    std::filesystem::create_directories(dir.path() / "elsewhere");
    ASSERT_TRUE(run.driver.tap("ScoreHomeButton"));
    ASSERT_TRUE(run.driver.waitFor([&] { return run.driver.controlShown("PlayButton"); }, 600));
    EXPECT_TRUE(noticeShown());
    ASSERT_TRUE(player.run(1, out)) << out.str();
    ASSERT_TRUE(run.driver.waitFor([&] { return !noticeShown(); }, 10));
}

TEST(GameScenario, ATranslationMissingForAScreenStopsTheStartNamingFileLanguageAndKey) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        std::string expected;
    };
    const Case cases[] = {
        {"no texts at all", [](nlohmann::json& j) { j["texts"] = nlohmann::json::object(); },
         "i18n/translations.json: language EN has no text for key ^title"},
        {"no play", [](nlohmann::json& j) { j["texts"].erase("^play"); },
         "i18n/translations.json: language EN has no text for key ^play"},
        {"an empty German play", [](nlohmann::json& j) { j["texts"]["^play"][3] = ""; },
         "i18n/translations.json: language DE has no text for key ^play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string why = whyAStartOnDamagedAssetsFails([&](const std::filesystem::path& assets) {
            const auto file = assets / "i18n" / "translations.json";
            nlohmann::json j;
            std::ifstream(file) >> j;
            c.breakIt(j);
            std::ofstream(file) << j.dump();
        });
        EXPECT_EQ(why, c.expected);
    }
}

TEST(GameScenario, EveryTranslatedLabelOfTheScenesIsAmongTheKeysTheStartChecks) {
    TempDataDir dir;
    StartedGame run(dir.str());
    run.play();
    std::set<std::string> used;
    std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& go) {
        if (auto* lt = go.getComponent<LocalizedText>()) {
            auto* text = go.getComponent<eng::Text>();
            used.insert(lt->keyValid() ? lt->key() : text ? text->text : std::string());
        }
        for (const auto& child : go.children()) walk(*child);
    };
    for (eng::Scene* scene : run.app.engine().scenes().loadedScenes())
        for (const auto& root : scene->roots()) walk(*root);
    ASSERT_GT(used.size(), 15u);
    const auto& checked = scenes::screenTextKeys();
    for (const std::string& key : used) EXPECT_NE(std::find(checked.begin(), checked.end(), key), checked.end()) << key;
}
