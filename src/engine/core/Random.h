// The game-wide random generator: PCG32 with our own uniform draws, so a seed gives the same
// sequence with every compiler and standard library.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    // Everything the generator remembers: a generator given a saved state goes on with the very
    // numbers the saved one would have drawn next.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t inc = 1;  // always odd
        bool operator==(const State&) const = default;
    };

    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    State state() const { return {state_, inc_}; }
    // An even increment is made odd, as every seed makes it.
    void setState(State s) {
        state_ = s.state;
        inc_ = s.inc | 1u;
    }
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
