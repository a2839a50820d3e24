// The sprite catalogue.
#include "engine/render/ArtCatalogue.h"

#include <algorithm>

#include "engine/render/Sprites.h"

namespace eng {

// Holds one entry per name in the order first added; adding a name again overwrites its entry in
// place. Lookups scan the list, and painting runs the entry's callable afresh on each call, with
// no result kept.
void ArtCatalogue::add(SpriteArt art) {
    auto it = std::find_if(art_.begin(), art_.end(), [&](const SpriteArt& a) { return a.name == art.name; });
    if (it != art_.end())
        *it = std::move(art);
    else
        art_.push_back(std::move(art));
}

// The pointer leads into the vector, so an add that makes it grow invalidates it.
const SpriteArt* ArtCatalogue::find(const std::string& name) const {
    auto it = std::find_if(art_.begin(), art_.end(), [&](const SpriteArt& a) { return a.name == name; });
    return it != art_.end() ? &*it : nullptr;
}

std::optional<ArtImage> ArtCatalogue::paint(const std::string& name) const {
    const SpriteArt* a = find(name);
    if (!a || !a->paint) return std::nullopt;
    return a->paint();
}

void ArtCatalogue::defineSprites(Sprites& sprites) const {
    for (const SpriteArt& a : art_) sprites.define(a.name, a.width, a.height);
}

}  // namespace eng
