// Position relative to the parent and own scale; UI objects also carry an anchored rectangle.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Transform {
public:
    Vec3 localPosition;
    Vec3 localScale = Vec3::one();

    // Anchored rectangle of a user-interface object, in the parent's units. An object is a
    // rectangle when `isRect` is set; its world position is then a screen point in pixels.
    bool isRect = false;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 lossyScale() const;
    // Rectangle in world units (pixels for UI objects), own scale applied around the pivot.
    Rect worldRect() const;
    GameObject& gameObject() const { return *owner_; }

    // Point of the parent that localPosition is measured from, and the parent's world scale.
    Vec3 parentOrigin() const;
    Vec3 parentScale() const;

private:
    friend class GameObject;
    // Rectangle without own scale: its lower-left corner and size.
    Rect unscaledRect() const;
    GameObject* owner_;
};

}  // namespace eng
