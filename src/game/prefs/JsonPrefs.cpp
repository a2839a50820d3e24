// The saved progress record's JSON text: one table of members drives both writing and reading.
#include "game/prefs/JsonPrefs.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tess {

namespace {

using Member = std::variant<float JsonPrefs::*, int JsonPrefs::*, bool JsonPrefs::*, std::string JsonPrefs::*>;

struct Field {
    const char* name;
    Member member;
};

// The order and spelling here are the stored format; older records depend on both.
const std::array<Field, 32> kFields{{
    {"timesPlayedForVideoReward", &JsonPrefs::timesPlayedForVideoReward},
    {"timesPlayed", &JsonPrefs::timesPlayed},
    {"firstTime", &JsonPrefs::firstTime},
    {"totalScore", &JsonPrefs::totalScore},
    {"highScore", &JsonPrefs::highScore},
    {"totalBombs", &JsonPrefs::totalBombs},
    {"totalTNT", &JsonPrefs::totalTNT},
    {"totalCross", &JsonPrefs::totalCross},
    {"totalCoins", &JsonPrefs::totalCoins},
    {"totalLines", &JsonPrefs::totalLines},
    {"currentLines", &JsonPrefs::currentLines},
    {"nextTotalPointsForCross", &JsonPrefs::nextTotalPointsForCross},
    {"nextTotalPointsforBomb", &JsonPrefs::nextTotalPointsforBomb},
    {"nextTotalPointsForTNT", &JsonPrefs::nextTotalPointsForTNT},
    {"currentTotalPointsForTNT", &JsonPrefs::currentTotalPointsForTNT},
    {"currentTotalPointsforBomb", &JsonPrefs::currentTotalPointsforBomb},
    {"currentTotalPointsForCross", &JsonPrefs::currentTotalPointsForCross},
    {"scoreForSomeCoins", &JsonPrefs::scoreForSomeCoins},
    {"scoreForMajorCoins", &JsonPrefs::scoreForMajorCoins},
    {"majorCoinValue", &JsonPrefs::majorCoinValue},
    {"someCoinValue", &JsonPrefs::someCoinValue},
    {"lessScoreCoins", &JsonPrefs::lessScoreCoins},
    {"coinsForVideoAd", &JsonPrefs::coinsForVideoAd},
    {"scoreForLessCoins", &JsonPrefs::scoreForLessCoins},
    {"lessCoinAmount", &JsonPrefs::lessCoinAmount},
    {"coinBomb", &JsonPrefs::coinBomb},
    {"coinCross", &JsonPrefs::coinCross},
    {"coinTNT", &JsonPrefs::coinTNT},
    {"scoreForNextLevel", &JsonPrefs::scoreForNextLevel},
    {"level", &JsonPrefs::level},
    {"nextTileColorScore", &JsonPrefs::nextTileColorScore},
    {"currentTileColor", &JsonPrefs::currentTileColor},
}};

// A float widened to double directly prints its binary noise (0.1f -> 0.10000000149011612);
// going through its shortest decimal form keeps the text as the player's value.
double shortestDouble(float f) {
    // fmt prints the shortest digits that read back as the same float (not every standard
    // library has a floating-point to_chars).
    return std::strtod(fmt::format("{}", f).c_str(), nullptr);
}

}  // namespace

std::string JsonPrefs::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const Field& f : kFields) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(this->*member)>;
                // The writer prints every float member with a decimal point (4.0, 0.5).
                if constexpr (std::is_same_v<T, float>)
                    j[f.name] = shortestDouble(this->*member);
                else
                    j[f.name] = this->*member;
            },
            f.member);
    }
    return j.dump();
}

JsonPrefs JsonPrefs::fromJson(const std::string& text, bool* ok) {
    JsonPrefs out;
    const auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    const bool valid = !j.is_discarded() && j.is_object();
    if (ok) *ok = valid;
    if (!valid) return out;
    for (const Field& f : kFields) {
        auto it = j.find(f.name);
        if (it == j.end()) continue;
        const auto& v = *it;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(out.*member)>;
                if constexpr (std::is_same_v<T, float>) {
                    // Through double: a number beyond the float range (1e300) has no float value.
                    if (v.is_number()) {
                        const double d = v.template get<double>();
                        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                            out.*member = static_cast<float>(d);
                    }
                } else if constexpr (std::is_same_v<T, int>) {
                    if (v.is_number_unsigned()) {
                        const auto n = v.template get<std::uint64_t>();
                        if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                            out.*member = static_cast<int>(n);
                    } else if (v.is_number_integer()) {
                        const auto n = v.template get<std::int64_t>();
                        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                            out.*member = static_cast<int>(n);
                    }
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (v.is_boolean()) out.*member = v.template get<bool>();
                } else {
                    if (v.is_string()) out.*member = v.template get<std::string>();
                }
            },
            f.member);
    }
    return out;
}

int JsonPrefs::addSaturating(int a, long long b) {
    // b is at most an int's size apart from 0 in every caller, so the sum fits a long long.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace tess
