// Draws one sprite at its object's world position and scale, tinted by a colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const Sprite* s, Color c = Color::white(), int order = 0)
        : sprite(s), color(c), sortingOrder(order) {}

    const Sprite* sprite = nullptr;
    Color color = Color::white();
    Color* animatedColor() override { return &color; }
    int sortingOrder = 0;
    bool additive = false;
    bool ambient = false;  // a slowly drifting decoration (see DrawItem::ambient)

    // Drawn bounds in world space, whether or not the object is active; a renderer without a
    // sprite has an empty box at its position.
    Bounds bounds() const;
    void collectDraw(DrawBuilder& out) override;
};

// The union of the drawn bounds of every sprite renderer on the object and its descendants,
// active or not; an empty box at the object's position when it draws nothing.
Bounds drawnBounds(const GameObject& root);

}  // namespace eng
