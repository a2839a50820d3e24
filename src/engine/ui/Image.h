// A user-interface picture: sprite (or a plain rectangle), colour, fill amount from the left.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Image : public Cloneable<Image, Graphic> {
public:
    Image() = default;
    explicit Image(const Sprite* s, Color c = Color::white()) : sprite(s) { color = c; }
    const Sprite* sprite = nullptr;
    float fillAmount = 1.0f;  // 0..1, horizontal fill for bars
    void collectDraw(DrawBuilder& out) override;
};

}  // namespace eng
