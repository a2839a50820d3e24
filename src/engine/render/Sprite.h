// A named picture: its rectangle in pixels, drawn at 100 pixels per world unit about a pivot.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace eng {

struct Sprite {
    std::string name;
    Rect rect{0, 0, 100, 100};  // pixels
    Vec2 pivot{0.5f, 0.5f};     // fraction of the rectangle
    float pixelsPerUnit = 100.0f;

    Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

}  // namespace eng
