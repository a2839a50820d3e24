// Test players on top of the built-in one: the board as the player sees it, and a player that
// loses on purpose (fills the board from one corner and never completes a line), so that a
// game ends within a few dozen moves.
#pragma once

#include <utility>
#include <vector>

#include "app/AutoPlayer.h"
#include "game/board/GameController.h"

namespace tess::testing {

using TrayShapes = std::vector<std::pair<int, std::vector<eng::Vec3i>>>;

inline PlayerBoard boardOf(const GameController& gc) {
    PlayerBoard b;
    b.n = gc.TotalBoardSize;
    b.filled.assign(static_cast<std::size_t>(b.n * b.n), 0);
    for (int x = 0; x < b.n; ++x)
        for (int y = 0; y < b.n; ++y) b.set(x, y, !gc.tileIsEmpty(x, y));
    return b;
}

inline TrayShapes playableShapes(const GameController& gc) {
    TrayShapes out;
    for (auto& b : gc.trayBlocks())
        if (b.clickable) out.push_back({b.slot, b.coords});
    return out;
}

inline bool fits(const PlayerBoard& b, const std::vector<eng::Vec3i>& coords, int x, int y) {
    for (auto c : coords) {
        int cx = x + c.x, cy = y + c.y;
        if (cx < 0 || cy < 0 || cx >= b.n || cy >= b.n || b.at(cx, cy)) return false;
    }
    return true;
}

// Whether dropping `coords` with its origin on (x, y) completes a row or a column.
inline bool completesALine(PlayerBoard b, const std::vector<eng::Vec3i>& coords, int x, int y) {
    for (auto c : coords) b.set(x + c.x, y + c.y, true);
    for (int i = 0; i < b.n; ++i) {
        bool row = true, column = true;
        for (int j = 0; j < b.n; ++j) {
            row = row && b.at(j, i);
            column = column && b.at(i, j);
        }
        if (row || column) return true;
    }
    return false;
}

inline PlayerMove fillingMove(const PlayerBoard& b, const TrayShapes& blocks) {
    PlayerMove any;
    for (auto& [slot, coords] : blocks)
        for (int y = b.n - 1; y >= 0; --y)
            for (int x = 0; x < b.n; ++x)
                if (fits(b, coords, x, y)) {
                    if (!completesALine(b, coords, x, y)) return {slot, x, y, 0};
                    if (any.slot < 0) any = {slot, x, y, 0};
                }
    return any;
}

// The next move on the live board: the built-in player's choice, or the losing filler; no
// move (slot -1) when nothing in the tray is playable yet.
inline PlayerMove nextMove(const GameController& gc, bool wellPlayed) {
    TrayShapes shapes = playableShapes(gc);
    if (shapes.empty()) return {};
    PlayerBoard board = boardOf(gc);
    return wellPlayed ? chooseMove(board, shapes) : fillingMove(board, shapes);
}

}  // namespace tess::testing
