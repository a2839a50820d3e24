// The spoken texts, made from what the board, the tray and the screens show.
#include "game/access/Announcer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/access/BlockCursor.h"
#include "game/board/GameController.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/LanguageService.h"
#include "game/prefs/JsonPrefs.h"
#include "game/prefs/Preferences.h"
#include "game/score/UIManager.h"

namespace tess {

eng::Ref<Announcer> Announcer::SharedInstance;

namespace {

std::string text(const std::string& key, const std::vector<std::string>& params = {}) {
    return LanguageService::Get(key, params);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// A player counts rows from the top and columns from the left, both from 1.
std::string lineName(const BoardRule::Line& line, int n) {
    return line.column ? text("^say_column", {std::to_string(line.index + 1)})
                       : text("^say_row", {std::to_string(n - line.index)});
}

std::string standing(const BoardRule::Outcome& o, int n) {
    if (!o.fits) return text("^say_blocked");
    if (o.completed.empty()) return text("^say_fits");
    std::vector<std::string> lines;
    for (const auto& l : o.completed) lines.push_back(lineName(l, n));
    return text("^say_clears", {joined(lines)});
}

// The icon buttons' names, by object; a control with a label says its label.
constexpr std::array<std::pair<std::string_view, const char*>, 12> kIconNames{{
    {"PauseButton", "^say_pause"},
    {"HintButton", "^say_hint"},
    {"SettingsButton", "^settings"},
    {"SettingsCloseButton", "^close"},
    {"MenuCloseButton", "^close"},
    {"MenuButton", "^menu"},
    {"HomeButton", "^home"},
    {"ScoreHomeButton", "^home"},
    {"RestartButton", "^restart"},
    {"RateButton", "^rate"},
    {"MusicToggle", "^music"},
    {"SoundToggle", "^sound"},
}};

const eng::GameObject* blockIn(const GameController& board, int slot) {
    for (const auto& e : board.blockLocation)
        if (e.slot == slot) return e.block.get();
    return nullptr;
}

}  // namespace

void Announcer::onCreate() { SharedInstance = this; }

void Announcer::say(const std::string& line) {
    if (!line.empty()) eng::engine().backend().say(line);
}

// ---- names ----------------------------------------------------------------------------------

std::string Announcer::shapeName(const BlockCoords& shape) {
    const int n = static_cast<int>(shape.size());
    const std::string count = std::to_string(n);
    if (n <= 1) return text("^say_single");
    int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
    for (const auto& c : shape) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w == 1 || h == 1) return text("^say_line", {count});
    if (n == w * h && w == h) return text("^say_square", {count});
    // One whole column and one whole row of its box: a corner (an L) when both are edges, a T
    // when one of them is the middle.
    if (n == w + h - 1)
        for (int cx = x0; cx <= x1; ++cx)
            for (int cy = y0; cy <= y1; ++cy) {
                const bool cross = std::all_of(shape.begin(), shape.end(), [&](const auto& c) {
                    return c.x == cx || c.y == cy;
                });
                if (!cross) continue;
                const bool edgeX = cx == x0 || cx == x1, edgeY = cy == y0 || cy == y1;
                if (edgeX && edgeY) return text("^say_corner", {count});
                if (edgeX || edgeY) return text("^say_tee", {count});
            }
    if (n == 4 && w * h == 6) return text("^say_zigzag", {count});
    return text("^say_block", {count});
}

std::string Announcer::accessibleName(const eng::Selectable& control) {
    const std::string& object = control.gameObject().name();
    for (const auto& [name, key] : kIconNames)
        if (name == object) return text(key);
    std::string label;
    if (auto* t = control.gameObject().getComponentInChildren<eng::Text>(); t) label = t->text;
    if (dynamic_cast<const eng::Dropdown*>(&control)) return text("^language") + ": " + label;
    return label.empty() ? object : label;
}

std::vector<std::string> Announcer::boardRows(const BoardRule& rule) {
    std::vector<std::string> rows;
    const int n = rule.size();
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::string> filled;
        for (int x = 0; x < n; ++x)
            if (rule.onBoard({x, y}) && !rule.isEmpty({x, y})) filled.push_back(std::to_string(x + 1));
        const std::string row = std::to_string(n - y);
        rows.push_back(filled.empty() ? text("^say_row_empty", {row}) : text("^say_row_filled", {row, joined(filled)}));
    }
    return rows;
}

// ---- what the keys ask for ------------------------------------------------------------------

void Announcer::lifted(const GameController& board, const BlockCursor& cursor) {
    const eng::GameObject* block = blockIn(board, cursor.slot(board));
    if (!block) return;
    const eng::Vec2i t = cursor.tile();
    const int n = board.TotalBoardSize;
    say(text("^say_at", {shapeName(board.getBlockCoords(*block)), std::to_string(t.x + 1), std::to_string(n - t.y),
                          standing(cursor.preview(board), n)}));
}

void Announcer::fitsNowhere(const GameController& board, int slot) {
    if (const eng::GameObject* block = blockIn(board, slot))
        say(text("^say_nowhere", {shapeName(board.getBlockCoords(*block))}));
}

void Announcer::cannotDrop(const GameController& board, const BlockCursor& cursor) { lifted(board, cursor); }

void Announcer::readBoard(const GameController& board) {
    for (const std::string& row : boardRows(board.boardRule())) say(row);
}

void Announcer::focused(const eng::Selectable& control) { say(text("^say_button", {accessibleName(control)})); }

// ---- what the screen shows ------------------------------------------------------------------

void Announcer::onFrame() {
    GameController* board = GameController::SharedInstance.get();
    if (board && board->gameObject().activeInHierarchy()) {
        if (board_.get() != board) {
            board_ = board;
            hand_.clear();
            score_ = board->currentScore;
            lines_ = board->totalLinesCleared;
        }
        watchScore(*board);
        watchHand(*board);
    }
    watchLabels();
    watchFlow();
}

void Announcer::watchScore(const GameController& board) {
    const int points = board.currentScore - score_;
    const int lines = board.totalLinesCleared - lines_;
    score_ = board.currentScore;
    lines_ = board.totalLinesCleared;
    // A new game starts again from nought: nothing was scored.
    if (points <= 0) return;
    say(lines > 0 ? text("^say_points_lines", {std::to_string(points), std::to_string(lines)})
                  : text("^say_points", {std::to_string(points)}));
}

void Announcer::watchHand(const GameController& board) {
    std::vector<eng::Ref<eng::GameObject>> now;
    bool dealt = false;
    for (const auto& e : board.blockLocation) {
        now.push_back(e.block);
        if (std::find(hand_.begin(), hand_.end(), e.block) == hand_.end()) dealt = true;
    }
    hand_ = std::move(now);
    if (!dealt || !board.StartAnimationisFinished) return;
    // From the left: slot 1, slot 0, slot 2.
    std::vector<std::string> names;
    int fit = 0;
    for (int slot : {1, 0, 2}) {
        for (const auto& info : board.trayBlocks())
            if (info.slot == slot) {
                names.push_back(shapeName(info.coords));
                fit += info.clickable ? 1 : 0;
            }
    }
    const int count = static_cast<int>(names.size());
    const std::string fits = fit == count ? text("^say_all_fit")
                             : fit == 0   ? text("^say_none_fit")
                                          : text("^say_some_fit", {std::to_string(fit)});
    say(text("^say_hand", {joined(names), fits}));
}

void Announcer::watchLabels() {
    GameContext* gm = GameContext::instance.get();
    UIManager* ui = gm ? gm->manager.get() : nullptr;
    if (!ui) return;
    const std::array<eng::Text*, 5> labels{ui->fantastic.get(), ui->amazing.get(), ui->awesome.get(),
                                           ui->gameOverText.get(), ui->gameOverMessageHi.get()};
    labelsShown_.resize(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool shown = labels[i] && labels[i]->gameObject().activeInHierarchy();
        if (shown && !labelsShown_[i]) say(labels[i]->text);
        labelsShown_[i] = shown;
    }
}

void Announcer::watchFlow() {
    GameManagerSingleton* gm = GameManagerSingleton::instance.get();
    if (!gm) return;
    if (gm->isPaused && !paused_) say(text("^paused"));
    paused_ = gm->isPaused;
    const int page = static_cast<int>(gm->currentPage);
    if (page != page_ && gm->currentPage == GameManagerSingleton::GamePage::SCORE_SCREEN) {
        const int best = gm->preferences ? gm->getJsonPrefs().highScore : 0;
        say(text("^say_scores", {std::to_string(gm->lastScore), std::to_string(best)}));
    }
    page_ = page;
}

}  // namespace tess
