// Fuzz target: the probability tables. Any text is parsed or refused with a reason; a table that
// passes every rule gives, for any score, draws of kinds that exist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Random.h"
#include "game/blocks/BlockDimensions.h"
#include "game/blocks/JsonProbs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto table = tess::JsonProbs::parse(text, &why);
    if (!table) {
        fuzz::require(!why.empty(), "a refused table says why");
        return 0;
    }
    static const auto& dims = tess::BlockDimensions::table();
    if (!tess::JsonProbs::validate(*table, 8, dims).empty()) return 0;
    eng::Random random;
    random.setSeed(size);
    for (int score : {-1, 0, 1, 99, 1000, 12345, 1 << 20, 2147483647}) {
        for (int kind : tess::JsonProbs::candidates(*table, score, random))
            fuzz::require(dims.count(kind) == 1, "a drawn kind exists");
        const int kind = tess::JsonProbs::blockNumber(*table, score, random);
        fuzz::require(dims.count(kind) == 1, "a drawn kind exists");
    }
    return 0;
}
