// The tray: block shapes, slot places, dealing a block in, and the playable marks.
#include "game/board/BlockTray.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "game/blocks/BlockAttributes.h"
#include "game/blocks/BlockShapes.h"
#include "game/blocks/Helper.h"
#include "game/blocks/ObjectPooler.h"
#include "game/board/BoardLook.h"
#include "game/board/GameController.h"

namespace tess {

std::vector<eng::GameObject*> BlockTray::squaresOf(const eng::GameObject& block) {
    return Helper::FindObjectsWithTag(block, "SpriteBlock");
}

BlockCoords BlockTray::shapeOf(const eng::GameObject& block) {
    BlockCoords coords;
    for (auto* sq : squaresOf(block)) {
        const eng::Vec3 p = sq->transform().localPosition;
        coords.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                          static_cast<int>(std::lround(p.z))});
    }
    return coords;
}

std::optional<eng::Vec3> BlockTray::localPosition(const eng::Bounds& D, const eng::Bounds& B, float s, int slot) {
    const float wB = B.size().x, hB = B.size().y, wD = D.size().x;
    const float y = D.center.y + hB / 2 - s / 2;
    switch (slot) {
        case 0: return eng::Vec3{D.center.x - wB / 2 + s / 2, y, 0};
        case 1: return eng::Vec3{D.center.x - wD / 2 + 0.5f, y, 0};
        case 2: return eng::Vec3{D.center.x + wD / 2 - wB, y, 0};
        default: return std::nullopt;
    }
}

void BlockTray::layIn(GameController& board, eng::GameObject& block, int slot) {
    const float s = board.dropSectionScale;
    block.transform().localScale = {s, s, 1};
    block.setActive(true);
    const eng::Bounds B = board.getObjectBounds(block);
    const auto local = localPosition(board.dropBounds, B, s, slot);
    eng::Tilemap* tray = board.dropSection.get();
    if (local && tray) block.transform().setPosition(tray->localToWorld(*local));
}

bool BlockTray::deal(GameController& board, int kind, int slot) {
    auto* pool = ObjectPooler::SharedInstance.get();
    eng::GameObject* block = pool ? pool->GetPooledObject(BlockShapes::blockName(kind)) : nullptr;
    if (!block) return false;
    BoardLook::paintSquares(*block, board.Yellow);
    if (auto* a = block->getComponent<BlockAttributes>()) a->IsClickable(true);
    board.blockLocation.push_back({eng::Ref<eng::GameObject>(block), slot});
    layIn(board, *block, slot);
    board.currentTotalBlocks += 1;
    return true;
}

void BlockTray::markPlayable(GameController& board, int slot, bool playable) {
    for (const auto& e : board.blockLocation) {
        eng::GameObject* block = e.block.get();
        if (e.slot != slot || !block) continue;
        if (auto* a = block->getComponent<BlockAttributes>()) a->IsClickable(playable);
        BoardLook::paintSquares(*block, board.Yellow, playable ? nullptr : &board.disabledColor);
    }
}

void BlockTray::allPlayable(GameController& board) {
    for (const auto& e : board.blockLocation) {
        eng::GameObject* block = e.block.get();
        if (!block) continue;
        if (auto* a = block->getComponent<BlockAttributes>()) a->IsClickable(true);
        BoardLook::paintSquares(*block, board.Yellow);
    }
}

bool BlockTray::markFits(GameController& board, FitGrid& grid) {
    if (board.blockLocation.empty()) return false;
    std::vector<BlockCoords> shapes;
    for (const auto& e : board.blockLocation) {
        const eng::GameObject* block = e.block.get();
        shapes.push_back(block ? shapeOf(*block) : BlockCoords{});
    }
    const FitGrid::FitResult result = grid.checkIfBlocksFit(shapes);
    if (result.allFit) return true;
    for (std::size_t k = 0; k < board.blockLocation.size() && k < result.single.size(); ++k)
        markPlayable(board, board.blockLocation[k].slot, result.single[k]);
    return false;
}

}  // namespace tess
