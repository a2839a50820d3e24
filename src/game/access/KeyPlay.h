// Playing without a pointer: the keys and game pads of a frame turn into picks, moves and drops
// of a tray block on the game screen, and into moves and presses of the focus elsewhere (and
// on the game screen's own controls). Escape sends a lifted block home, pauses a game under way
// and resumes a paused one; on a question it answers No, on a panel it closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/InputService.h"
#include "engine/core/Component.h"
#include "game/access/BlockCursor.h"

namespace tess {

class GameController;

class KeyPlay : public eng::Cloneable<KeyPlay> {
public:
    // What a key or a pad button asks for, whatever the screen.
    enum class Action { Pick1, Pick2, Pick3, Next, Previous, TrayNext, TrayPrevious, Left, Right, Up, Down,
                        Press, Cancel, Home, Pause, ReadBoard };
    static bool actionOf(const eng::KeyPress& key, Action& out);
    static bool actionOf(eng::PadButton button, Action& out);

    static eng::Ref<KeyPlay> SharedInstance;

    void onCreate() override;
    // Once per frame: every key and pad press of the frame, in order.
    void onFrame() override;
    void act(Action action);
    // H: the coach's hint, through the Hint button, while a move can be made and no block is held.
    void askHint();

    // What has the focus: "block SLOT X Y fits" (or "blocked") for a lifted block over tile
    // (X, Y), "control NAME" for a control, "none".
    std::string focusLine() const;
    const BlockCursor& cursor() const { return cursor_; }

private:
    // The game screen with a game under way and nothing over it: the tray's blocks can be lifted.
    GameController* playingBoard() const;
    void onBoard(GameController& board, Action action);
    // Enter on the board: drops a lifted block, else presses the focused control.
    void press(GameController& board, bool lifted);
    // An arrow on the board: moves a lifted block a tile, else the focus.
    void step(GameController& board, Action action, bool lifted);
    void elsewhere(Action action);
    // Tab on the game screen: through the tray's playable blocks, then the screen's controls.
    void cycle(GameController& board, bool back, bool trayOnly);
    void pick(GameController& board, int slot);
    // Escape or B on a question or a panel: No, or the panel's close button.
    bool goBack();
    void pause();
    bool resume();

    BlockCursor cursor_;
};

}  // namespace tess
