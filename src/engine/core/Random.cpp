// PCG32 (XSH RR) and unbiased bounded draws.
#include "engine/core/Random.h"

namespace eng {

// A 64-bit state advances by multiply and add, and each output is mixed from the state before the
// step. range and value both draw through nextU32, so they share one sequence.
void Random::setSeed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    nextU32();
    state_ += 0x853C49E6748FEA9Bull ^ seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Subtracting in 64 bits keeps wide ranges from overflowing int.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
    // For span 10 limit is 6: draws 0 to 5 are repeated, leaving a multiple of 10 values.
    std::uint32_t r;
    do r = nextU32();
    while (r < limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + (r % span));
}

float Random::value() { return static_cast<float>(nextU32() >> 8) / 16777215.0f; }

}  // namespace eng
