// The dealer's view of the tables and of the pooled blocks' shapes.
#include "game/board/PoolDealerSource.h"

#include "game/blocks/BlockShapes.h"
#include "game/blocks/JsonProbs.h"
#include "game/blocks/ObjectPooler.h"
#include "game/board/GameController.h"

namespace tess {

std::vector<int> PoolDealerSource::candidateList() { return probs_.getAllPosibleRandomBlocksForScore(score_); }

int PoolDealerSource::blockNumber() { return probs_.getBlockNumber(score_); }

std::pair<int, int> PoolDealerSource::blockVector(int kind) { return probs_.getBlockVector(kind); }

std::optional<BlockCoords> PoolDealerSource::blockShape(int kind) {
    auto* pool = ObjectPooler::SharedInstance.get();
    eng::GameObject* copy = pool ? pool->GetPooledObject(BlockShapes::blockName(kind)) : nullptr;
    if (!copy) return std::nullopt;
    return board_.getBlockCoords(*copy);
}

}  // namespace tess
