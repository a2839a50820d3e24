// The built-in player's heuristic and its game loop.
#include "app/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iomanip>
#include <iostream>

#include "app/GameDriver.h"
#include "app/StopSignal.h"
#include "game/board/GameController.h"
#include "game/flow/GameManagerSingleton.h"

namespace tess {
namespace {

// The board as one bit mask per column (bit y of column x: tile (x, y) filled), so that a
// candidate move is judged in a few word operations per column. Boards up to 32 tiles wide.
struct Columns {
    int n = 0;
    std::uint32_t full = 0;  // the n low bits
    std::array<std::uint32_t, 32> c{};
};

Columns columnsOf(const PlayerBoard& b) {
    Columns m;
    m.n = std::min(b.n, 32);
    m.full = m.n >= 32 ? ~0u : (1u << m.n) - 1;
    for (int x = 0; x < m.n; ++x)
        for (int y = 0; y < m.n; ++y)
            if (b.at(x, y)) m.c[static_cast<std::size_t>(x)] |= 1u << y;
    return m;
}

bool fits(const Columns& b, const std::vector<eng::Vec3i>& shape, int x, int y) {
    if (shape.empty()) return false;
    for (const auto& s : shape) {
        int cx = x + s.x, cy = y + s.y;
        if (cx < 0 || cy < 0 || cx >= b.n || cy >= b.n || (b.c[static_cast<std::size_t>(cx)] >> cy & 1u)) return false;
    }
    return true;
}

bool fitsAnywhere(const Columns& b, const std::vector<eng::Vec3i>& shape) {
    for (int x = 0; x < b.n; ++x)
        for (int y = 0; y < b.n; ++y)
            if (fits(b, shape, x, y)) return true;
    return false;
}

// Places the shape, clears full lines, answers the number of lines cleared. Lines are found
// first and cleared after, so that a row and a column can share a tile.
int apply(Columns& b, const std::vector<eng::Vec3i>& shape, int x, int y) {
    for (const auto& s : shape) b.c[static_cast<std::size_t>(x + s.x)] |= 1u << (y + s.y);
    std::uint32_t rows = b.full;
    std::uint32_t cols = 0;
    for (int i = 0; i < b.n; ++i) {
        rows &= b.c[static_cast<std::size_t>(i)];
        if (b.c[static_cast<std::size_t>(i)] == b.full) cols |= 1u << i;
    }
    for (int i = 0; i < b.n; ++i) {
        auto& col = b.c[static_cast<std::size_t>(i)];
        col = (cols >> i & 1u) ? 0 : col & ~rows;
    }
    return std::popcount(rows) + std::popcount(cols);
}

// Lower is better: empty tiles boxed in (the edge of the board boxes in too), and changes
// between filled and empty along lines.
double roughness(const Columns& b) {
    int holes4 = 0, holes3 = 0, edges = 0;
    const std::uint32_t top = 1u << (b.n - 1);
    for (int x = 0; x < b.n; ++x) {
        const std::uint32_t col = b.c[static_cast<std::size_t>(x)];
        const std::uint32_t left = x == 0 ? b.full : b.c[static_cast<std::size_t>(x - 1)];
        const std::uint32_t right = x == b.n - 1 ? b.full : b.c[static_cast<std::size_t>(x + 1)];
        const std::uint32_t down = ((col << 1) | 1u) & b.full;
        const std::uint32_t up = (col >> 1) | top;
        const std::uint32_t empty = ~col & b.full;
        const std::uint32_t all = left & right & down & up;
        const std::uint32_t three = (left & right & down & ~up) | (left & right & ~down & up) |
                                    (left & ~right & down & up) | (~left & right & down & up);
        holes4 += std::popcount(empty & all);
        holes3 += std::popcount(empty & three);
        if (x + 1 < b.n) edges += std::popcount(col ^ right);
        edges += std::popcount((col ^ (col >> 1)) & (b.full >> 1));
    }
    return (holes4 + 0.35 * holes3) * 3.0 + edges * 0.25;
}

}  // namespace

PlayerMove chooseMove(const PlayerBoard& board, const std::vector<std::pair<int, std::vector<eng::Vec3i>>>& blocks) {
    PlayerMove best;
    bool found = false;
    const Columns start = columnsOf(board);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto& [slot, shape] = blocks[i];
        for (int x = 0; x < start.n; ++x)
            for (int y = 0; y < start.n; ++y) {
                if (!fits(start, shape, x, y)) continue;
                Columns next = start;
                int lines = apply(next, shape, x, y);
                double value = lines * 20.0 + static_cast<double>(shape.size()) - roughness(next);
                for (std::size_t j = 0; j < blocks.size(); ++j)
                    if (j != i && !fitsAnywhere(next, blocks[j].second)) value -= 40;
                if (!found || value > best.value) {
                    best = {slot, x, y, value};
                    found = true;
                }
            }
    }
    return best;
}

namespace {
constexpr int kScreenWait = 60 * 60;  // a minute of game time for any screen to come
constexpr int kScoreFrames = 100;     // frames on the score screen, through its count-up

// The heuristic's choice on the live board, or no move (slot -1) while nothing in the tray is
// playable.
PlayerMove moveOn(const GameController& gc) {
    std::vector<std::pair<int, std::vector<eng::Vec3i>>> playable;
    for (auto& b : gc.trayBlocks())
        if (b.clickable) playable.push_back({b.slot, b.coords});
    if (playable.empty()) return {};
    PlayerBoard board;
    board.n = gc.TotalBoardSize;
    board.filled.assign(static_cast<std::size_t>(board.n * board.n), 0);
    for (int x = 0; x < board.n; ++x)
        for (int y = 0; y < board.n; ++y) board.set(x, y, !gc.tileIsEmpty(x, y));
    return chooseMove(board, playable);
}
}  // namespace

std::optional<AutoPlayer::Level> AutoPlayer::levelNamed(std::string_view name) {
    if (name == "fast") return Level::Fast;
    if (name == "coach") return Level::Coach;
    return std::nullopt;
}

AutoPlayer::AutoPlayer(GameApp& app, Level level, const CoachWeights& weights)
    : app_(app), d_(app), coach_(level == Level::Coach ? std::make_unique<Coach>(weights) : nullptr) {}

bool AutoPlayer::run(int games, std::ostream& out) {
    start(games, out);
    // A stop asked by a signal ends the run between two steps; the caller saves.
    while (!StopSignal::received() && step()) {}
    return !failed();
}

void AutoPlayer::start(int games, std::ostream& out) {
    out_ = &out;
    games_ = games;
    game_ = 1;
    results_.clear();
    waited_ = 0;
    startFrame_ = d_.frameCount();
    phase_ = Phase::Button;
    if (games_ < 1) printSummary();
}

void AutoPlayer::fail(const std::string& why) {
    *out_ << "error " << why << '\n';
    out_->flush();
    phase_ = Phase::Failed;
}

template <class F>
bool AutoPlayer::waitStep(F done, Phase next, const char* what) {
    if (done()) {
        phase_ = next;
        waited_ = 0;
        return true;
    }
    if (waited_ >= kScreenWait)
        fail(what);
    else {
        d_.frames(1);
        ++waited_;
    }
    return false;
}

bool AutoPlayer::step() {
    switch (phase_) {
        case Phase::Button: pressButton(); break;
        case Phase::Deal: awaitHand(); break;
        case Phase::Play: playMove(); break;
        case Phase::ScoreScreen:
            // Through the game-over sequence and the advert to the score screen's count-up.
            waitStep([&] { return d_.controlShown("PlayAgainButton"); }, Phase::Linger,
                     "the score screen never showed");
            break;
        case Phase::Linger:
            d_.frames(1);
            if (++waited_ == kScoreFrames) finishGame();
            break;
        case Phase::Done:
        case Phase::Failed: break;
    }
    return phase_ != Phase::Done && phase_ != Phase::Failed;
}

void AutoPlayer::pressButton() {
    const char* button = game_ == 1 ? "PlayButton" : "PlayAgainButton";
    const std::string never = std::string(button) + " never showed";
    if (waitStep([&] { return d_.controlShown(button); }, Phase::Deal, never.c_str())) d_.tap(button);
}

void AutoPlayer::awaitHand() {
    // A continued game may end as soon as its kept tray is laid out.
    if (waitStep(
            [&] {
                GameController* gc = d_.board();
                return gc && gc->StartAnimationisFinished && (!gc->blockLocation.empty() || gc->isGameOver);
            },
            Phase::Play, "the board never dealt a hand"))
        current_ = {};
}

void AutoPlayer::playMove() {
    GameController* gc = d_.board();
    GameManagerSingleton* gm = d_.manager();
    if (!gc || gc->isGameOver || (gm && gm->isGameOver)) {
        if (gc) {
            current_.score = gc->currentScore;
            current_.lines = gc->totalLinesCleared;
        }
        phase_ = Phase::ScoreScreen;
        waited_ = 0;
        return;
    }
    PlayerMove m;
    if (coach_) {
        const CoachSolver::Move hint = coach_->hint(*gc);
        m = {hint.slot, hint.x, hint.y, 0};
    } else {
        m = moveOn(*gc);
    }
    if (m.slot < 0) {
        // Nothing to play: the next frame deals or ends the game.
        d_.frames(1);
        if (++waited_ > kScreenWait) fail("the game neither dealt nor ended");
        return;
    }
    // Refused moves in a row count up to the limit; a placed one starts the count again.
    if (d_.place(m.slot, m.x, m.y) == "placed") {
        ++current_.moves;
        waited_ = 0;
    } else if (++waited_ > 100) {
        fail("moves keep being refused");
    }
}

void AutoPlayer::finishGame() {
    current_.frames = d_.frameCount() - startFrame_;
    results_.push_back(current_);
    // Nobody reads what the headless backend recorded of this game: let it go, so that a
    // long run stays in the memory of its first games.
    app_.backend().recording().forgetSounds();
    app_.engine().log().clear();
    *out_ << "game " << game_ << " score " << current_.score << " moves " << current_.moves << " lines "
          << current_.lines << " frames " << current_.frames << '\n';
    out_->flush();
    if (game_ >= games_) {
        printSummary();
        return;
    }
    ++game_;
    waited_ = 0;
    startFrame_ = d_.frameCount();
    phase_ = Phase::Button;
}

void AutoPlayer::printSummary() {
    std::vector<int> scores;
    double sum = 0;
    for (auto& r : results_) {
        scores.push_back(r.score);
        sum += r.score;
    }
    std::sort(scores.begin(), scores.end());
    double median = 0;
    if (!scores.empty()) {
        std::size_t n = scores.size();
        median = n % 2 ? scores[n / 2] : (scores[n / 2 - 1] + scores[n / 2]) / 2.0;
    }
    std::ostream& out = *out_;
    out << "summary games " << results_.size() << " mean " << std::fixed << std::setprecision(1)
        << (results_.empty() ? 0.0 : sum / static_cast<double>(results_.size())) << " median " << median << " max "
        << (scores.empty() ? 0 : scores.back()) << '\n';
    out.flush();
    phase_ = Phase::Done;
}

}  // namespace tess
