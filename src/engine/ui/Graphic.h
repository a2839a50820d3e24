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
    Rect screenRect() const;
    Color* animatedColor() override { return &color; }
};

}  // namespace eng
