// A move's record taken from the live board before it is made.
#include "game/board/PlayedMove.h"

#include <algorithm>

#include "game/board/GameController.h"

namespace tess {

PlayedMove PlayedMove::before(const GameController& gc, int slot, int x, int y) {
    PlayedMove m;
    m.slot = slot;
    m.x = x;
    m.y = y;
    const int n = std::min(gc.TotalBoardSize, 8);
    for (int tx = 0; tx < n; ++tx)
        for (int ty = 0; ty < n; ++ty)
            if (!gc.tileIsEmpty(tx, ty)) m.filled |= std::uint64_t{1} << (tx * 8 + ty);
    std::size_t i = 0;
    for (const auto& b : gc.trayBlocks())
        if (b.clickable && i < m.tray.size()) m.tray[i++] = {b.slot, b.kind};
    return m;
}

}  // namespace tess
