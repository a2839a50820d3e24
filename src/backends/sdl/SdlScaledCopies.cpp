// Pictures kept scaled (and tinted) to the size they are drawn at, for SDL's software renderer.
#include "backends/sdl/SdlScaledCopies.h"

#include <SDL_render.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace eng {

std::size_t SdlScaledCopies::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.pixels);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h * 1000003u ^ k.tint;
}

void SdlScaledCopies::clear() {
    for (auto& [key, c] : copies)
        if (c.texture) SDL_DestroyTexture(c.texture);
    copies.clear();
    pixels = 0;
}

SdlScaledCopies::Entry SdlScaledCopies::drop(Entry it) {
    if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        pixels -= size(it->first);
    }
    return copies.erase(it);
}

void SdlScaledCopies::sweep(std::uint64_t frame) {
    looked = frame;
    for (auto it = copies.begin(); it != copies.end();)
        it = frame - it->second.lastFrame > kKeepFrames ? drop(it) : std::next(it);
}

bool SdlScaledCopies::mayMake(const Key& key, std::uint64_t frame) {
    const std::size_t need = size(key);
    if (madeFrame != frame) {
        madeFrame = frame;
        madePixels = 0;
    }
    if (madePixels > 0 && madePixels + need > kMadePerFrame) return false;
    if (pixels + need > kBudgetPixels) {
        std::vector<Entry> old;
        for (auto it = copies.begin(); it != copies.end(); ++it)
            if (it->second.texture && it->second.lastFrame < looked) old.push_back(it);
        std::sort(old.begin(), old.end(),
                  [](const Entry& a, const Entry& b) { return a->second.lastFrame < b->second.lastFrame; });
        for (std::size_t k = 0; k < old.size() && pixels + need > kBudgetPixels; ++k) drop(old[k]);
        if (pixels + need > kBudgetPixels) return false;
    }
    madePixels += need;
    return true;
}

std::size_t SdlScaledCopies::made() const {
    std::size_t n = 0;
    for (const auto& [key, c] : copies) n += c.texture != nullptr;
    return n;
}

}  // namespace eng
