// The records of a probability table: bands by score, groups of block kinds, cumulative chances.
#pragma once

#include <cstdint>
#include <vector>

namespace tess {

struct BlockAr {
    std::vector<std::int32_t> block;
};

struct Prob {
    std::vector<BlockAr> blocks;
    std::vector<std::int32_t> allBlocks;
    std::vector<std::int32_t> probabilities;
};

struct Probabilities {
    std::vector<std::int32_t> scores;
    std::vector<Prob> probs;
};

}  // namespace tess
