// Vibration for a drop that clears lines and for the end of a game, when the player has it on.
#pragma once

namespace tess {

class GameContext;

class Haptics {
public:
    // Longer for more lines: a single line is a tap, a crossing of several a buzz.
    static int linesMilliseconds(int lines);
    static constexpr int kGameOverMilliseconds = 400;

    // Both ask the platform for nothing while the stored "vibrate" setting is off.
    static void linesCleared(GameContext* app, int lines);
    static void gameOver(GameContext* app);
};

}  // namespace tess
