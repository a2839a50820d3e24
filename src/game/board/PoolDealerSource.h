// The probability tables for one score and the block pool, as the dealer asks for them.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/blocks/HandDealer.h"

namespace tess {

class GameController;
class JsonProbs;

class PoolDealerSource : public DealerSource {
public:
    // Both must outlive the source: it lives for one deal or one dealer step.
    PoolDealerSource(const GameController& board, JsonProbs& probs, int score)
        : board_(board), probs_(probs), score_(score) {}
    std::vector<int> candidateList() override;
    int blockNumber() override;
    std::pair<int, int> blockVector(int kind) override;
    std::optional<BlockCoords> blockShape(int kind) override;

private:
    const GameController& board_;
    JsonProbs& probs_;
    int score_;
};

}  // namespace tess
