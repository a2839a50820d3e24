// The daily game's seed: the same day gives everyone the same hands, another day other ones.
#pragma once

#include <cstdint>
#include <string_view>

namespace tess {

class DailyGame {
public:
    // The generator's seed for the game of `day` ("YYYY-MM-DD"): a hash of the day, so that
    // neighbouring days are as unlike as any two.
    static std::uint64_t seedOf(std::string_view day) {
        std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over a label and the day
        for (char c : std::string_view("tessarine daily ")) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        for (char c : day) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        // A final mix, so that the last characters reach every bit.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }
};

}  // namespace tess
