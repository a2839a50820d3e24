// What a screen reader speaks: what a sighted player sees, said in the player's language
// through the backend (a page's live region; the script runner's `said` everywhere). A new
// hand and how much of it fits, a lifted block and where it stands, each drop's points and
// lines, the praise, the game over and the scores, the pause, the focused control's name, and
// on request the board row by row.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/board/BoardRule.h"

namespace eng {
class GameObject;
class Selectable;
}  // namespace eng

namespace tess {

class BlockCursor;
class GameController;

class Announcer : public eng::Cloneable<Announcer> {
public:
    static eng::Ref<Announcer> SharedInstance;

    void onCreate() override;
    // Once per frame: what changed on the screen since the last one.
    void onFrame() override;

    // The lifted block and where it stands: "an L of 3 at column 3, row 5: fits, clears row 5".
    void lifted(const GameController& board, const BlockCursor& cursor);
    // A block that cannot be lifted, nor dropped where it stands.
    void fitsNowhere(const GameController& board, int slot);
    void cannotDrop(const GameController& board, const BlockCursor& cursor);
    // The board from the top row down, a line each.
    void readBoard(const GameController& board);
    // The control that took the focus, by its name on the screen.
    void focused(const eng::Selectable& control);

    // What a shape is called: "a line of 4", "a square of 4", "an L of 3", ...
    static std::string shapeName(const BlockCoords& shape);
    // A control's accessible name: its label's text, or the name its icon stands for.
    static std::string accessibleName(const eng::Selectable& control);
    // The board's rows as readBoard says them, from the top.
    static std::vector<std::string> boardRows(const BoardRule& rule);

private:
    void say(const std::string& text);
    void watchHand(const GameController& board);
    void watchScore(const GameController& board);
    void watchLabels();
    void watchFlow();

    std::vector<eng::Ref<eng::GameObject>> hand_;
    eng::Ref<GameController> board_;
    int score_ = 0;
    int lines_ = 0;
    std::vector<bool> labelsShown_;
    bool paused_ = false;
    int page_ = -1;
};

}  // namespace tess
