// Fuzz target: the block shapes file. Any text is read or refused with one reason; shapes that
// pass fit inside their own width and height.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/blocks/BlockShapes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine().log().clear();
    tess::BlockShapes shapes;
    if (!shapes.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json")) {
        fuzz::require(!shapes.lastError().empty(), "a refused file says why");
        return 0;
    }
    for (const auto& s : shapes.shapes())
        for (const auto& q : s.squares)
            fuzz::require(q.x >= 0 && q.x < s.width && -q.y >= 0 && -q.y < s.height, "squares lie in the box");
    return 0;
}
