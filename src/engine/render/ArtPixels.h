// A painted picture as the bytes a backend uploads.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Straight-alpha RGBA bytes, row by row from the top.
struct ArtPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace eng
