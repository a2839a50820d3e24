// Letterboxing: the game keeps a phone-like shape however the window is stretched.
#include "backends/sdl/SdlViewport.h"

#include <algorithm>
#include <cmath>

namespace eng {

void SdlViewport::update(Vec2i drawable, Vec2i window) {
    // A size of 0 becomes 1, so neither the aspect below nor the scales in the conversions divide
    // by zero.
    drawable_ = {std::max(drawable.x, 1), std::max(drawable.y, 1)};
    window_ = {std::max(window.x, 1), std::max(window.y, 1)};
    float aspect = static_cast<float>(drawable_.x) / static_cast<float>(drawable_.y);
    w_ = drawable_.x;
    h_ = drawable_.y;
    // At most one side shrinks: too wide a drawable loses width, too tall a one loses height, and
    // in between it is filled whole.
    if (aspect > kWidest) {
        w_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable_.y) * kWidest)));
    } else if (aspect < kTallest) {
        h_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable_.x) / kTallest)));
    }
    // Halving drops the remainder, so an odd spare pixel goes right or below: 101 spare columns
    // leave 50 left, 51 right.
    x_ = (drawable_.x - w_) / 2;
    y_ = (drawable_.y - h_) / 2;
}

// Points in the bars are not clamped: at 2 pixels per unit with x_ = 100, wx = 30 gives x = -40.
Vec2 SdlViewport::fromWindow(float wx, float wy) const {
    float sx = static_cast<float>(drawable_.x) / static_cast<float>(window_.x);
    float sy = static_cast<float>(drawable_.y) / static_cast<float>(window_.y);
    float px = wx * sx - static_cast<float>(x_);
    float py = wy * sy - static_cast<float>(y_);
    return {px, static_cast<float>(h_) - py};
}

Vec2 SdlViewport::fromNormalized(float nx, float ny) const {
    return fromWindow(nx * static_cast<float>(window_.x), ny * static_cast<float>(window_.y));
}

// Inverts fromWindow, so the bar offset is added before dividing by the scale.
Vec2 SdlViewport::toWindow(Vec2 p) const {
    float sx = static_cast<float>(drawable_.x) / static_cast<float>(window_.x);
    float sy = static_cast<float>(drawable_.y) / static_cast<float>(window_.y);
    return {(p.x + static_cast<float>(x_)) / sx, (static_cast<float>(h_) - p.y + static_cast<float>(y_)) / sy};
}

}  // namespace eng
