// A user-interface text label.
#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Text : public Cloneable<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string t, float size = 60, Color c = Color::white()) : text(std::move(t)), fontSize(size) {
        raycastTarget = false;
        color = c;
    }
    std::string text;
    float fontSize = 60;  // canvas units (pixels at the reference resolution)
    TextAlign align = TextAlign::Center;
    void collectDraw(DrawBuilder& out) override;
};

}  // namespace eng
