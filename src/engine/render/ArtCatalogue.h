// Every sprite of a game in one list: its name and size, how its picture is painted, and how it
// stretches. The engine's sprite registry and every backend's pictures come from it; an
// artist's PNG in the assets (sprites/NAME.png) replaces a painted picture.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ArtImage.h"

namespace eng {

class Sprites;

// Pictures drawn stretched keep their corners: `border` picture pixels at each edge are drawn
// `cornerFraction` of the destination's shorter side. `shortSide` is that of the painted
// picture, so that a PNG of another size scales its border with it.
struct NineSlice {
    float border = 0;
    float cornerFraction = 0;
    float shortSide = 0;
};

struct SpriteArt {
    std::string name;
    float width = 100, height = 100;  // the sprite's pixels (its size in the world at 100 a unit)
    std::function<ArtImage()> paint;  // empty: no painted picture (a PNG, or a plain rectangle)
    std::optional<NineSlice> slices;
    bool paintFirst = false;  // painted ahead of the others (the biggest picture)
    // Shown by the first screens (loading, home): on a first start these are painted before
    // those screens, the rest once they are up (ArtPainter::paintTheRest).
    bool firstScreen = false;
};

class ArtCatalogue {
public:
    void add(SpriteArt art);
    const SpriteArt* find(const std::string& name) const;
    const std::vector<SpriteArt>& all() const { return art_; }
    // The painted picture of a name; nothing for a name without one.
    std::optional<ArtImage> paint(const std::string& name) const;
    // Defines every sprite in the engine's registry.
    void defineSprites(Sprites& sprites) const;

private:
    std::vector<SpriteArt> art_;
};

}  // namespace eng
