// Base of drawn user-interface elements: a colour, and whether the pointer can hit it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Graphic : public Component {
public:
    Color color = Color::white();
    // A raycast target counts as "a control under the pointer" and takes clicks.
    bool raycastTarget = true;
    // The least width and height, in canvas units, of the area that takes its clicks: a small
    // control is hit around what it draws, which stays as it is.
    float minHitSize = 0;
    Rect screenRect() const;
    // Where it takes clicks: its rectangle, grown about its centre to minHitSize.
    Rect hitRect() const;
    Color* animatedColor() override { return &color; }
};

}  // namespace eng
