// What a screen reader hears through a seeded game played by keys: the hand when it is dealt,
// the lifted block and where it stands, each drop's points and lines, the board read row by
// row, the game over and the scores, each checked against what the board shows then.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/access/KeyPlay.h"
#include "scenarios/Players.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"

namespace {

using eng::Key;
using tess::GameController;
using tess::testing::StartedGame;
using tess::testing::TempDataDir;

std::vector<std::string> said(StartedGame& g) { return g.app.backend().recording().takeSaid(); }

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The rows as the board dump shows them, from the top, in the words the reader uses.
std::vector<std::string> rowsOf(const std::vector<std::string>& dump) {
    std::vector<std::string> rows;
    for (std::size_t r = 1; r < dump.size(); ++r) {
        std::string filled;
        std::istringstream cells(dump[r]);
        std::string cell;
        for (int x = 1; std::getline(cells, cell, ','); ++x)
            if (cell != "-") filled += (filled.empty() ? "" : ", ") + std::to_string(x);
        const std::string row = "row " + std::to_string(r);
        rows.push_back(filled.empty() ? row + ": empty" : row + ": filled " + filled);
    }
    return rows;
}

Key keyOf(int slot) { return slot == 1 ? Key::One : slot == 0 ? Key::Two : Key::Three; }

TEST(AnnouncementsScenario, ASeededGameByKeysIsSpokenAsTheBoardShowsIt) {
    TempDataDir dir;
    StartedGame g(dir.str(), 42);
    g.play();
    tess::GameDriver& d = g.driver;
    const tess::KeyPlay& keys = *tess::KeyPlay::SharedInstance.get();
    int moves = 0, spokenLines = 0;
    for (int waited = 0; waited < 600 && moves < 200;) {
        GameController* gc = d.board();
        if (!gc || gc->isGameOver) break;
        const tess::PlayerMove m = tess::testing::nextMove(*gc, moves < 12);
        if (m.slot < 0) {
            d.frames(1);
            ++waited;
            continue;
        }
        const int scoreBefore = gc->currentScore;
        const int linesBefore = gc->totalLinesCleared;
        said(g);
        d.key({keyOf(m.slot), false});
        const std::vector<std::string> onLift = said(g);
        ASSERT_EQ(onLift.size(), 1u) << joined(onLift);
        const eng::Vec2i at = keys.cursor().tile();
        // "a line of 4 at column 3, row 5: fits" and so on: the tile counted from the top left.
        const std::string where = " at column " + std::to_string(at.x + 1) + ", row " + std::to_string(8 - at.y) + ": ";
        EXPECT_NE(onLift[0].find(where), std::string::npos) << onLift[0];
        EXPECT_NE(onLift[0].find(": fits"), std::string::npos) << onLift[0] << " (lifted where it fits)";
        for (int dx = m.x - at.x; dx != 0; dx += dx < 0 ? 1 : -1) d.key({dx < 0 ? Key::Left : Key::Right, false});
        for (int dy = m.y - at.y; dy != 0; dy += dy < 0 ? 1 : -1) d.key({dy < 0 ? Key::Down : Key::Up, false});
        said(g);
        d.key({Key::Return, false});
        d.frames(2);
        gc = d.board();
        ASSERT_NE(gc, nullptr);
        const int points = gc->currentScore - scoreBefore;
        const int lines = gc->totalLinesCleared - linesBefore;
        const std::vector<std::string> onDrop = said(g);
        const std::string expected = lines > 0 ? std::to_string(points) + " points, " + std::to_string(lines) + " lines"
                                               : std::to_string(points) + " points";
        EXPECT_TRUE(has(onDrop, expected)) << "move " << moves << ": " << expected << " in\n" << joined(onDrop);
        spokenLines += lines > 0 ? 1 : 0;
        // B reads the board as it stands now.
        d.key({Key::B, false});
        EXPECT_EQ(said(g), rowsOf(d.boardLines())) << "move " << moves;
        ++moves;
    }
    const GameController* gc = d.board();
    ASSERT_TRUE(gc && gc->isGameOver) << d.stateLine();
    EXPECT_GT(spokenLines, 0) << "the game cleared no line: a seed that does is wanted";
    const int final = gc->currentScore;
    std::vector<std::string> end;
    d.waitFor([&] {
        for (auto& l : said(g)) end.push_back(l);
        return d.controlShown("PlayAgainButton");
    }, 1200);
    d.frames(2);
    for (auto& l : said(g)) end.push_back(l);
    // The first game on a new data folder beats the best score of nought.
    EXPECT_TRUE(has(end, "New high score!")) << joined(end);
    EXPECT_NE(joined(end).find("Score " + std::to_string(final) + ", best "), std::string::npos) << joined(end);
}

TEST(AnnouncementsScenario, AHandIsSpokenWhenDealtAndControlsByTheirNames) {
    TempDataDir dir;
    StartedGame g(dir.str(), 7);
    tess::GameDriver& d = g.driver;
    said(g);
    // The home screen's first control, reached by Tab, says its name.
    d.key({Key::Tab, false});
    const std::vector<std::string> home = said(g);
    ASSERT_EQ(home.size(), 1u) << joined(home);
    EXPECT_NE(home[0].find(", button"), std::string::npos) << home[0];
    g.play();
    d.frames(2);
    const std::vector<std::string> dealt = said(g);
    ASSERT_FALSE(dealt.empty());
    EXPECT_EQ(dealt[0].rfind("Three blocks: ", 0), 0u) << dealt[0];
    EXPECT_NE(dealt[0].find("; all fit"), std::string::npos) << dealt[0];
    // Tab past the tray reaches the pause button, by the name its icon stands for.
    for (int i = 0; i < 4; ++i) d.key({Key::Tab, false});
    EXPECT_TRUE(has(said(g), "Pause, button"));
    d.key({Key::Return, false});
    EXPECT_TRUE(has(said(g), "Paused"));
}

}  // namespace
