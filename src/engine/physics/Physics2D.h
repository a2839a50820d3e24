// The point hit test over the 2D hit shapes of shown objects.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

class BoxCollider2D;
class GameObject;

class Physics2D {
public:
    // The object owning the first shown hit shape that contains the point (a zero-length ray).
    static GameObject* overlapPoint(Vec2 world);
    static void add(BoxCollider2D* c);
    static void remove(BoxCollider2D* c);
};

}  // namespace eng
