// The sprite registry. Sprites live as long as the engine, so a const Sprite* never dangles.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "engine/render/Sprite.h"

namespace eng {

class Sprites {
public:
    // Defines (or redefines) a sprite and answers it.
    const Sprite* define(const std::string& name, float widthPx, float heightPx, Vec2 pivot = {0.5f, 0.5f},
                         float pixelsPerUnit = 100.0f);
    // The sprite of that name, or nullptr.
    const Sprite* find(const std::string& name) const;
    const std::deque<Sprite>& all() const { return sprites_; }

private:
    std::deque<Sprite> sprites_;
    std::unordered_map<std::string, Sprite*> byName_;
};

}  // namespace eng
