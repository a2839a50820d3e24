// Row access of the block record's 5 x 5 shape description.
#include "game/blocks/BlockAttributes.h"

namespace tess {

std::vector<std::int32_t>* BlockAttributes::getRow(int rowNumber) {
    switch (rowNumber) {
        case 0: return &firstRow;
        case 1: return &secondRow;
        case 2: return &thirdRow;
        case 3: return &fourthRow;
        case 4: return &fifthRow;
        default: return nullptr;
    }
}

const std::vector<std::int32_t>* BlockAttributes::getRow(int rowNumber) const {
    return const_cast<BlockAttributes*>(this)->getRow(rowNumber);
}

}  // namespace tess
