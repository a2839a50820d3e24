// A seeded randomised player: legal and illegal drops, raw drags to anywhere, drags cut short by
// taps and the back key, taps of every named control at any moment, and time passing, all
// through the script runner's commands. After every few actions it checks what a player relies
// on. TESSARINE_RANDOM_SEEDS and TESSARINE_RANDOM_ACTIONS make the long run (tools/random-play.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include "app/GameApp.h"
#include "engine/ui/UISystem.h"
#include "game/board/GameController.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/prefs/JsonPrefs.h"
#include "scenarios/Players.h"
#include "scenarios/ScenarioWorld.h"

using namespace tess;
using tess::testing::TempDataDir;

namespace {

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

const char* const kControls[] = {"PlayButton",      "PauseButton",      "ResumeButton",        "RestartButton",
                                 "HomeButton",      "SettingsButton",   "SettingsCloseButton", "MusicToggle",
                                 "SoundToggle",     "LanguageDropdown", "MenuButton",          "MenuCloseButton",
                                 "PlayAgainButton", "ScoreHomeButton",  "RateButton",          "ConfirmYes",
                                 "ConfirmNo",       "DailyButton",      "StatsButton",         "StatsCloseButton",
                                 "VibrateToggle"};

class RandomPlayer {
public:
    RandomPlayer(const std::string& dir, std::uint64_t seed)
        : rng_(seed), runner_([&] {
              AppOptions o = tess::testing::quietOptions(dir);
              o.seed = seed;
              o.adSeconds = 1.0;
              return o;
          }()) {
        say("frames 30");
    }

    // Runs one command; every command is answered with "ok" or one "error <why>" line.
    std::string say(const std::string& command) {
        std::ostringstream out;
        runner_.execute(command, out);
        std::string s = out.str();
        ++commands_;
        bool ok = s.size() >= 3 && s.compare(s.size() - 3, 3, "ok\n") == 0;
        bool error = s.starts_with("error ") && std::count(s.begin(), s.end(), '\n') == 1;
        EXPECT_TRUE(ok || error) << command << " -> '" << s << "'";
        log_ += command + "\n";
        return ok ? s.substr(0, s.size() - 3) : s;
    }

    void act() {
        GameController* gc = board();
        int what = pick(0, 99);
        if (what < 30 && gc)
            legalDrop(*gc);
        else if (what < 38)
            say("place " + std::to_string(pick(0, 2)) + " " + std::to_string(pick(-3, 10)) + " " +
                std::to_string(pick(-3, 10)));
        else if (what < 55)
            rawDrag();
        else if (what < 75)
            tapSomething();
        else if (what < 80)
            say("back");
        else if (what < 95)
            say("frames " + std::to_string(pick(1, 90)));
        else
            say("seconds " + std::to_string(pick(1, 4)));
        followTheGame();
    }

    void check() {
        GameApp& app = *runner_.app();
        GameManagerSingleton* gm = GameManagerSingleton::instance.get();
        ASSERT_TRUE(gm) << tail();
        eng::UISystem& ui = app.engine().ui();
        auto shown = [&](const char* n) { return ui.findShownControl(n) != nullptr; };
        const std::string state = say("state");
        const bool advert = state.starts_with("state AD ");
        // While a screen change is under way the screen is between two pages; it is checked
        // again once it has settled.
        if (!app.engine().inputBlocked() || advert) {
            if (advert) {
                EXPECT_TRUE(state.find("isGameOver=1") != std::string::npos) << state << tail();
            } else if (shown("PlayAgainButton")) {
                EXPECT_TRUE(state.starts_with("state SCORE page SCORE_SCREEN")) << state << tail();
            } else if (shown("PlayButton")) {
                EXPECT_TRUE(state.starts_with("state MAIN page MAIN_SCREEN")) << state << tail();
            } else if (shown("ResumeButton")) {
                EXPECT_TRUE(state.starts_with("state PAUSED page GAME_SCREEN") &&
                            state.find("isPaused=1") != std::string::npos)
                    << state << tail();
            } else if (shown("PauseButton")) {
                EXPECT_TRUE(state.find("page GAME_SCREEN") != std::string::npos &&
                            state.find("isPaused=0") != std::string::npos)
                    << state << tail();
            }
            // The settings and menu panels are up exactly when the flags say so.
            if (!advert) {
                EXPECT_EQ(shown("SettingsCloseButton"), state.find("isSettingsOn=1") != std::string::npos)
                    << state << tail();
                EXPECT_EQ(shown("MenuCloseButton"), state.find("isMenuOn=1") != std::string::npos) << state << tail();
            }
        }
        // A tray with nothing playable ends the game within a few frames.
        if (GameController* gc = board(); gc && !gc->isGameOver && !gm->isPaused && !gc->blockLocation.empty()) {
            bool anyPlayable = false;
            for (auto& b : gc->trayBlocks()) anyPlayable = anyPlayable || b.clickable;
            if (!anyPlayable) {
                say("frames 3");
                EXPECT_TRUE(!board() || board()->isGameOver) << "a tray that fits nowhere ends the game\n" << tail();
            }
        }
        // The best and the total never fall below what finished games earned.
        const JsonPrefs& rec = gm->getJsonPrefs();
        EXPECT_GE(rec.totalScore, earned_) << tail();
        EXPECT_GE(rec.highScore, best_) << tail();
        // A finished game's score screen, once counted up, shows that game's score.
        if (pendingScore_ >= 0 && state.starts_with("state SCORE ")) {
            say("seconds 2");
            std::string labels = say("labels");
            if (say("state").starts_with("state SCORE ")) {
                EXPECT_NE(labels.find("ScoreValue: " + std::to_string(pendingScore_) + "\n"), std::string::npos)
                    << "the game ended on " << pendingScore_ << "\n"
                    << labels << tail();
            }
            pendingScore_ = -1;
        }
    }

    // The last commands, for a failure's message.
    std::string tail() const { return log_.size() > 3000 ? "...\n" + log_.substr(log_.size() - 3000) : log_; }

    int best() const { return best_; }
    long commands() const { return commands_; }
    int games() const { return games_; }
    const std::string& log() const { return log_; }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    GameController* board() {
        GameController* gc = GameController::SharedInstance.get();
        return gc && gc->gameObject().activeInHierarchy() ? gc : nullptr;
    }

    // Notes each game's end: its final score is what the score screen must show.
    // The controller is read even when its scene is hidden: a game can end and reach the score
    // screen within one long command (seconds 4), and its end must still be seen.
    void followTheGame() {
        GameController* gc = GameController::SharedInstance.get();
        bool over = gc && gc->isGameOver;
        if (over && !wasOver_) {
            pendingScore_ = gc->currentScore;
            earned_ += gc->currentScore;
            best_ = std::max(best_, gc->currentScore);
            ++games_;
        }
        wasOver_ = over;
    }

    // A playable block, dropped where it fits, lands whenever the game takes input.
    void legalDrop(GameController& gc) {
        auto shapes = tess::testing::playableShapes(gc);
        if (shapes.empty()) return;
        auto [slot, coords] = shapes[static_cast<std::size_t>(pick(0, static_cast<int>(shapes.size()) - 1))];
        PlayerBoard b = tess::testing::boardOf(gc);
        std::vector<std::pair<int, int>> spots;
        for (int x = 0; x < b.n; ++x)
            for (int y = 0; y < b.n; ++y)
                if (tess::testing::fits(b, coords, x, y)) spots.push_back({x, y});
        if (spots.empty()) return;
        auto [x, y] = spots[static_cast<std::size_t>(pick(0, static_cast<int>(spots.size()) - 1))];
        // Mostly the filling player's move, which loses on purpose: games end and start often.
        if (PlayerMove m = tess::testing::fillingMove(b, shapes); m.slot >= 0 && pick(0, 3) > 0) {
            slot = m.slot;
            x = m.x;
            y = m.y;
        }
        GameManagerSingleton* gm = GameManagerSingleton::instance.get();
        const bool takesInput = gc.StartAnimationisFinished && !gc.isGameOver && gm && !gm->isPaused &&
                                !runner_.app()->engine().inputBlocked() && !held_;
        std::string answer = say("place " + std::to_string(slot) + " " + std::to_string(x) + " " + std::to_string(y));
        held_ = false;
        if (takesInput) {
            EXPECT_EQ(answer, "placed\n") << "slot " << slot << " at " << x << "," << y << "\n" << tail();
        }
    }

    std::string point() {
        // Anywhere: the board, the tray, the pause button's corner, off the screen.
        static const char* const corners[] = {"4.6 9.4", "-4.6 9.4", "0 -9", "20 0", "0 -40"};
        if (pick(0, 4) == 0) return corners[pick(0, 4)];
        std::ostringstream p;
        p << pick(-700, 700) / 100.0 << ' ' << pick(-1100, 1100) / 100.0;
        return p.str();
    }

    void rawDrag() {
        if (GameController* gc = board(); gc && !gc->blockLocation.empty() && pick(0, 2) > 0) {
            auto tray = gc->trayBlocks();
            auto& b = tray[static_cast<std::size_t>(pick(0, static_cast<int>(tray.size()) - 1))];
            std::ostringstream p;
            p << "press " << b.origin.x << ' ' << b.origin.y;
            say(p.str());
        } else {
            say("press " + point());
        }
        held_ = true;
        for (int i = pick(0, 4); i > 0; --i) say("move " + point());
        switch (pick(0, 5)) {
            case 0: tapSomething(); break;
            case 1: say("back"); break;
            default: break;
        }
        say("release");
        held_ = false;
    }

    void tapSomething() {
        const char* name = kControls[pick(0, static_cast<int>(std::size(kControls)) - 1)];
        // Half the taps go to whatever leads into a game, so that games are played often.
        if (pick(0, 1) == 0) {
            eng::UISystem& ui = runner_.app()->engine().ui();
            for (const char* ahead :
                 {"SettingsCloseButton", "MenuCloseButton", "ResumeButton", "PlayAgainButton", "PlayButton"})
                if (ui.findShownControl(ahead)) name = ahead;
        }
        std::string c = std::string("tap ") + name;
        if (std::string(name) == "LanguageDropdown") c += " " + std::to_string(pick(0, 7));
        say(c);
    }

    std::mt19937_64 rng_;
    ScriptRunner runner_;
    std::string log_;
    long commands_ = 0;
    bool held_ = false;
    bool wasOver_ = false;
    int pendingScore_ = -1;
    long earned_ = 0;
    int best_ = 0;
    int games_ = 0;
};

}  // namespace

TEST(RandomPlayer, NothingAPlayerDoesBreaksAGame) {
    const long seeds = envNumber("TESSARINE_RANDOM_SEEDS", 5);
    const long actions = envNumber("TESSARINE_RANDOM_ACTIONS", 300);
    const long first = envNumber("TESSARINE_RANDOM_FIRST_SEED", 1);
    long commands = 0, games = 0;
    for (long seed = first; seed < first + seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDataDir dir;
        int best = 0;
        {
            RandomPlayer p(dir.str(), static_cast<std::uint64_t>(seed));
            for (long i = 0; i < actions && !::testing::Test::HasFailure(); ++i) {
                p.act();
                if (i % 4 == 3) p.check();
            }
            p.check();
            best = p.best();
            commands += p.commands();
            games += p.games();
        }
        // The next run on the same folder shows the saved best.
        ScriptRunner again(tess::testing::quietOptions(dir.str()));
        tess::testing::ask(again, "frames 30");
        std::string score = tess::testing::ask(again, "score");
        GameManagerSingleton* gm = GameManagerSingleton::instance.get();
        ASSERT_TRUE(gm);
        EXPECT_GE(gm->getJsonPrefs().highScore, best) << score;
        if (::testing::Test::HasFailure()) break;
    }
    std::printf("random player: %ld seeds, %ld actions each, %ld commands, %ld games finished\n", seeds, actions,
                commands, games);
}
