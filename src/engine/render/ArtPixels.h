// A painted picture as the bytes a backend uploads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Straight-alpha RGBA bytes, row by row from the top: width * height * 4 of them, read-only and
// shared (a copy shares them too). They are the picture's own when it was painted, or part of
// the file it was read from.
struct ArtPixels {
    int width = 0, height = 0;
    std::shared_ptr<const std::uint8_t> rgba;

    std::size_t size() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
    // Takes `bytes` (width * height * 4 of them) over.
    static ArtPixels own(int width, int height, std::vector<std::uint8_t> bytes) {
        auto kept = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        return {width, height, std::shared_ptr<const std::uint8_t>(kept, kept->data())};
    }
};

}  // namespace eng
