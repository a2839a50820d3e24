// The lifted block's moves, made with the board controller's own drag steps.
#include "game/access/BlockCursor.h"

#include <algorithm>
#include <climits>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "game/blocks/BlockAttributes.h"
#include "game/board/GameController.h"

namespace tess {
namespace {

eng::GameObject* blockIn(const GameController& board, int slot) {
    for (const auto& e : board.blockLocation)
        if (e.slot == slot)
            if (eng::GameObject* b = e.block.get(); b && b->activeInHierarchy()) return b;
    return nullptr;
}

bool playable(const eng::GameObject& block) {
    auto* a = block.getComponent<BlockAttributes>();
    return a && a->IsClickable();
}

// The tiles the shape's squares cover around its origin, as the smallest and largest offsets.
struct Reach {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};
Reach reachOf(const BlockCoords& shape) {
    Reach r{INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    for (const auto& c : shape) {
        r.minX = std::min(r.minX, c.x);
        r.maxX = std::max(r.maxX, c.x);
        r.minY = std::min(r.minY, c.y);
        r.maxY = std::max(r.maxY, c.y);
    }
    if (shape.empty()) r = {};
    return r;
}

// A small shake for a block that cannot be lifted: a few quick steps to the side and back.
void shake(eng::GameObject& block) {
    eng::Tweens& tweens = eng::engine().tweens();
    if (tweens.isTweening(block)) return;
    tweens.moveX(block, block.transform().position().x + 0.2f, 0.05f).pingPong(6);
}

}  // namespace

std::optional<eng::Vec2i> BlockCursor::firstFit(const BoardRule& rule, const BlockCoords& shape) {
    if (shape.empty()) return std::nullopt;
    const int n = rule.size();
    // Twice the squares' mean offset, so that the distances stay whole numbers.
    int sx = 0, sy = 0;
    for (const auto& c : shape) {
        sx += 2 * c.x;
        sy += 2 * c.y;
    }
    const int count = static_cast<int>(shape.size());
    std::optional<eng::Vec2i> best;
    long long bestDistance = 0;
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            if (!rule.preview({shape, {x, y}}).fits) continue;
            // The block's centre against the board's, both times 2 * count.
            const long long dx = static_cast<long long>(2 * x * count + sx) - static_cast<long long>((n - 1) * count);
            const long long dy = static_cast<long long>(2 * y * count + sy) - static_cast<long long>((n - 1) * count);
            const long long d = dx * dx + dy * dy;
            if (!best || d < bestDistance) {
                best = eng::Vec2i{x, y};
                bestDistance = d;
            }
        }
    return best;
}

int BlockCursor::slot(const GameController& board) const {
    const eng::GameObject* b = block_.get();
    return b && board.DraggedObj.get() == b ? slot_ : -1;
}

BlockCursor::Pick BlockCursor::pick(GameController& board, int slot) {
    eng::GameObject* block = blockIn(board, slot);
    if (!block) return Pick::Empty;
    if (this->slot(board) >= 0) sendHome(board);
    const BlockCoords shape = board.getBlockCoords(*block);
    const std::optional<eng::Vec2i> at = playable(*block) ? firstFit(board.boardRule(), shape) : std::nullopt;
    if (!at) {
        shake(*block);
        return Pick::Unplayable;
    }
    // As a finger's press on the block: the hint pulse stops, the block is lifted and shrunk.
    board.cancelTweens();
    board.isObjectWithinBounds = false;
    board.objectCanBePlaced = false;
    board.DraggedObj = block;
    block_ = block;
    slot_ = slot;
    board.shrinkMovingBlocks(block);
    standOn(board, *at);
    return Pick::Lifted;
}

void BlockCursor::standOn(GameController& board, eng::Vec2i tile) {
    eng::GameObject* block = block_.get();
    if (!block) return;
    tile_ = tile;
    // As a finger's held frame: the block over the tile, then the preview painted afresh.
    const eng::Vec3 centre = board.tileCentre(tile.x, tile.y);
    block->transform().localScale = {1, 1, 1};
    block->transform().setPosition({centre.x, centre.y, block->transform().position().z});
    board.clearTileColors(board.newColor);
    board.clearTileObjects(false);
    board.resetColorIncurrentObject(block);
    board.setSpaceForBlocks();
}

bool BlockCursor::move(GameController& board, int dx, int dy) {
    eng::GameObject* block = block_.get();
    if (slot(board) < 0 || !block) return false;
    const Reach r = reachOf(board.getBlockCoords(*block));
    const int n = board.TotalBoardSize;
    const eng::Vec2i to{std::clamp(tile_.x + dx, -r.minX, n - 1 - r.maxX),
                        std::clamp(tile_.y + dy, -r.minY, n - 1 - r.maxY)};
    if (to.x == tile_.x && to.y == tile_.y) return false;
    standOn(board, to);
    return true;
}

BoardRule::Outcome BlockCursor::preview(const GameController& board) const {
    const eng::GameObject* block = block_.get();
    if (slot(board) < 0 || !block) return {};
    return board.boardRule().preview({board.getBlockCoords(*block), tile_});
}

std::optional<BoardRule::Outcome> BlockCursor::drop(GameController& board) {
    const BoardRule::Outcome would = preview(board);
    if (!would.fits) return std::nullopt;
    block_.reset();
    slot_ = -1;
    board.releaseDraggedObj(true);
    return would;
}

void BlockCursor::sendHome(GameController& board) {
    if (slot(board) >= 0) board.releaseDraggedObj(false);
    block_.reset();
    slot_ = -1;
}

}  // namespace tess
