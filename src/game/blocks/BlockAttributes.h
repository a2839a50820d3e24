// The record every block object carries: its kind, square count, tray playability and shape rows.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace tess {

class BlockAttributes : public eng::Cloneable<BlockAttributes> {
public:
    std::int32_t id = 0;
    std::int32_t count = 0;
    bool isClickable = true;
    std::vector<std::int32_t> firstRow = std::vector<std::int32_t>(5, 0);
    std::vector<std::int32_t> secondRow = std::vector<std::int32_t>(5, 0);
    std::vector<std::int32_t> thirdRow = std::vector<std::int32_t>(5, 0);
    std::vector<std::int32_t> fourthRow = std::vector<std::int32_t>(5, 0);
    std::vector<std::int32_t> fifthRow = std::vector<std::int32_t>(5, 0);
    std::int32_t height = 0;
    std::int32_t width = 0;

    bool IsClickable() const { return isClickable; }
    void IsClickable(bool value) { isClickable = value; }
    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }
    std::int32_t Count() const { return count; }
    // Row 0..4 of the 5 x 5 description, or nullptr for any other number.
    const std::vector<std::int32_t>* getRow(int rowNumber) const;
    std::vector<std::int32_t>* getRow(int rowNumber);
};

}  // namespace tess
