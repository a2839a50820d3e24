// Root of a user-interface tree, laid out in screen pixels against a reference resolution.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Canvas : public Cloneable<Canvas> {
public:
    Canvas() { scopeDraws(); }

    Vec2 referenceResolution{1080, 1920};
    int sortingOrder = 0;

    // Pixels per canvas unit: the reference resolution fits the screen either way.
    float scaleFactor() const;
    // Sizes the canvas object to the screen; the engine calls it before input and drawing.
    void layout();

    // Its subtree draws in screen space, at its sorting order.
    void scopeDraw(DrawBuilder& out) const override;
    void onShow() override;
    void onHide() override;
};

}  // namespace eng
