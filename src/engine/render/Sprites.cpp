// Sprite registry.
#include "engine/render/Sprites.h"

namespace eng {

// Redefining a name overwrites its sprite in place, so pointers handed out earlier see the new
// values. New sprites go to the end of a deque, which leaves existing elements where they are.
const Sprite* Sprites::define(const std::string& name, float widthPx, float heightPx, Vec2 pivot, float pixelsPerUnit) {
    Sprite s{name, {0, 0, widthPx, heightPx}, pivot, pixelsPerUnit};
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        *it->second = s;
        return it->second;
    }
    sprites_.push_back(s);
    byName_[name] = &sprites_.back();
    return &sprites_.back();
}

const Sprite* Sprites::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace eng
