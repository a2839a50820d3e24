// A 2D hit shape: a box in the object's local units, scaled with the object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class BoxCollider2D : public Cloneable<BoxCollider2D> {
public:
    BoxCollider2D() = default;
    BoxCollider2D(Vec2 s, Vec2 o) : size(s), offset(o) {}
    Vec2 size{1, 1};
    Vec2 offset{0, 0};

    Bounds worldBounds() const;
    void onShow() override;
    void onHide() override;
};

}  // namespace eng
