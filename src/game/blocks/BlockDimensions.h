// The fixed width and height in tiles of each of the 31 block kinds.
#pragma once

#include <map>
#include <utility>

namespace tess {

class BlockDimensions {
public:
    static constexpr int kKinds = 31;
    static const std::map<int, std::pair<int, int>>& table();
};

}  // namespace tess
