// The game-wide random generator: PCG32 with our own uniform draws, so a seed gives the same
// sequence with every compiler and standard library.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint32_t nextU32();
    // Uniform integer in [a, b); answers a when the range is empty.
    int range(int a, int b);
    // Uniform float in [0, 1], both ends included.
    float value();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace eng
