// The letterboxed game area inside the window, and pointer coordinates mapped in and out of it.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class SdlViewport {
public:
    // Narrowest and widest game area (width / height) before bars appear.
    static constexpr float kTallest = 9.0f / 21.0f;
    static constexpr float kWidest = 3.0f / 4.0f;

    // drawable: the renderer's output in pixels; window: the window in its own (point) units,
    // which differ from pixels on high-density screens.
    void update(Vec2i drawable, Vec2i window);

    // The game area in drawable pixels, measured from the top-left of the window (y down).
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return w_; }
    int height() const { return h_; }
    Vec2i drawable() const { return drawable_; }
    Vec2i size() const { return {w_, h_}; }

    // A window point (as SDL reports mouse positions) as game-area pixels, origin lower-left.
    Vec2 fromWindow(float wx, float wy) const;
    // A touch position given as 0..1 fractions of the window.
    Vec2 fromNormalized(float nx, float ny) const;
    // The window point that fromWindow maps to the given game-area pixel.
    Vec2 toWindow(Vec2 viewportPixel) const;

private:
    Vec2i drawable_{1, 1};
    Vec2i window_{1, 1};
    int x_ = 0, y_ = 0, w_ = 1, h_ = 1;
};

}  // namespace eng
