// A picture painted by code, pixel by pixel, from signed-distance shapes; a backend uploads its bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ArtImage {
public:
    // Signed distance in pixels from a point (pixel centres at +0.5, y down) to a shape's edge:
    // negative inside.
    using Sdf = std::function<float(float x, float y)>;
    using Paint = std::function<Color(float x, float y)>;

    ArtImage(int width, int height, Color clear = {1, 1, 1, 0});

    int width() const { return w_; }
    int height() const { return h_; }
    Color at(int x, int y) const { return px_[static_cast<std::size_t>(y * w_ + x)]; }

    // Paints over the image inside the shape, its edge smoothed over `soft` pixels (1: crisp
    // anti-aliasing; more: a blurred shape such as a shadow or a glow).
    void fill(const Sdf& shape, const Paint& paint, float soft = 1.0f);
    void fill(const Sdf& shape, Color color, float soft = 1.0f);
    // Cuts the shape out of what was painted (holes, gaps beside a slash).
    void erase(const Sdf& shape, float soft = 1.0f);
    // Paints with a coverage (0..1) of its own at each pixel: glows and gradients.
    void blend(const std::function<float(float x, float y)>& coverage, const Paint& paint);

    // Restricts painting to a box of pixels (speeds up small shapes on big pictures).
    void limit(float x0, float y0, float x1, float y1);
    void unlimit() {
        lx0_ = 0;
        ly0_ = 0;
        lx1_ = w_;
        ly1_ = h_;
    }

    // Straight-alpha RGBA bytes, row by row from the top.
    std::vector<std::uint8_t> rgba() const;

    // Shapes.
    static float box(float x, float y, float cx, float cy, float hw, float hh, float radius);
    static float circle(float x, float y, float cx, float cy, float r);
    static float segment(float x, float y, Vec2 a, Vec2 b, float halfWidth);
    static float polygon(float x, float y, const std::vector<Vec2>& points);
    // A ring piece of radius r and half thickness t, centred on the direction `angle`
    // (radians, 0 = right, counter-clockwise on screen), spanning +-halfAperture.
    static float arc(float x, float y, Vec2 c, float r, float t, float angle, float halfAperture);
    static float smoothstep(float e0, float e1, float v);

private:
    void over(std::size_t i, Color c, float coverage);

    int w_, h_;
    int lx0_ = 0, ly0_ = 0, lx1_, ly1_;
    std::vector<Color> px_;
};

}  // namespace eng
