// Fuzz target: the kept pictures. Any file either reads as exactly the catalogue's pictures,
// each within its bytes, or not at all; what it reads as is written and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/ArtCache.h"

namespace {

const eng::ArtCatalogue& catalogue() {
    static const eng::ArtCatalogue c = [] {
        eng::ArtCatalogue out;
        out.add({"a", 100, 100, [] { return eng::ArtImage(3, 2); }, std::nullopt, false});
        out.add({"b", 100, 100, [] { return eng::ArtImage(5, 4); }, std::nullopt, false});
        out.add({"plain", 100, 100, {}, std::nullopt, false});
        return out;
    }();
    return c;
}

// Every byte of every picture, so that a picture reaching past the file is a finding.
std::uint64_t touch(const eng::ArtCache::Pictures& pictures) {
    std::uint64_t sum = 0;
    for (const auto& [name, px] : pictures)
        for (std::size_t i = 0; i < px.size(); ++i) sum = sum * 31 + px.rgba.get()[i];
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::scratch();
    const std::string path = (dir / "pictures.cache").string();
    fuzz::writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    const eng::ArtCache cache(path, "fuzz");
    std::optional<eng::ArtCache::Pictures> got = cache.read(catalogue());
    if (!got) return 0;
    fuzz::require(got->size() == 2, "a file read holds every painted picture");
    fuzz::require((*got)[0].first != (*got)[1].first, "each picture once");
    for (const auto& [name, px] : *got)
        fuzz::require((name == "a" || name == "b") && px.width > 0 && px.height > 0 && px.rgba,
                      "only the catalogue's painted pictures, each with its pixels");
    const std::uint64_t sum = touch(*got);

    const eng::ArtCache again((dir / "again.cache").string(), "fuzz");
    fuzz::require(again.write(*got).empty(), "what was read can be written");
    std::optional<eng::ArtCache::Pictures> back = again.read(catalogue());
    fuzz::require(back && back->size() == got->size() && touch(*back) == sum, "and reads back the same");
    for (std::size_t i = 0; i < back->size(); ++i)
        fuzz::require((*back)[i].first == (*got)[i].first && (*back)[i].second.width == (*got)[i].second.width &&
                          (*back)[i].second.height == (*got)[i].second.height,
                      "each picture under its name and size");
    return 0;
}
