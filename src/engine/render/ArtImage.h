// A picture painted by code, pixel by pixel, from signed-distance shapes; a backend uploads its bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ArtImage {
public:
    // A shape is a signed distance in pixels from a point (pixel centres at +0.5, y down) to its
    // edge, negative inside; a paint is the colour at a point.

    ArtImage(int width, int height, Color clear = {1, 1, 1, 0});

    int width() const { return w_; }
    int height() const { return h_; }
    Color at(int x, int y) const { return px_[static_cast<std::size_t>(y * w_ + x)]; }

    // Paints over the image inside the shape, its edge smoothed over `soft` pixels (1: crisp
    // anti-aliasing; more: a blurred shape such as a shadow or a glow). Shapes and paints are
    // any callables (float x, float y) -> float / Color: a lambda is inlined into the loop over
    // the pixels, which is most of the painting time (there is no thread to paint on in a browser).
    template <class Shape, class PaintFn>
    void fill(const Shape& shape, const PaintFn& paint, float soft = 1.0f);
    template <class Shape>
    void fill(const Shape& shape, Color color, float soft = 1.0f) {
        fill(
            shape, [color](float, float) { return color; }, soft);
    }
    // Cuts the shape out of what was painted (holes, gaps beside a slash).
    template <class Shape>
    void erase(const Shape& shape, float soft = 1.0f);
    // Paints with a coverage (0..1) of its own at each pixel: glows and gradients.
    template <class Coverage, class PaintFn>
    void blend(const Coverage& coverage, const PaintFn& paint);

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

    // Shapes (the small ones inline: they are called for every pixel).
    static float box(float x, float y, float cx, float cy, float hw, float hh, float radius) {
        radius = std::min({radius, hw, hh});
        float qx = std::fabs(x - cx) - hw + radius;
        float qy = std::fabs(y - cy) - hh + radius;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    }
    static float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
    static float segment(float x, float y, Vec2 a, Vec2 b, float halfWidth) {
        float px = x - a.x, py = y - a.y, ex = b.x - a.x, ey = b.y - a.y;
        float len2 = ex * ex + ey * ey;
        float t = len2 > 0 ? std::clamp((px * ex + py * ey) / len2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(px - ex * t, py - ey * t) - halfWidth;
    }
    static float polygon(float x, float y, const std::vector<Vec2>& points);
    // A ring piece of radius r and half thickness t, centred on the direction `angle`
    // (radians, 0 = right, counter-clockwise on screen), spanning +-halfAperture.
    static float arc(float x, float y, Vec2 c, float r, float t, float angle, float halfAperture);
    static float smoothstep(float e0, float e1, float v) {
        float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    }

private:
    void over(std::size_t i, Color c, float coverage) {
        float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        if (a <= 0) return;
        Color& d = px_[i];
        float outA = a + d.a * (1 - a);
        if (outA <= 0) return;
        // Straight alpha: a transparent pixel takes the new colour fully, so that filtering the
        // texture later never pulls in a dark fringe.
        float k = a / outA;
        d.r = d.r + (c.r - d.r) * k;
        d.g = d.g + (c.g - d.g) * k;
        d.b = d.b + (c.b - d.b) * k;
        d.a = outA;
    }

    int w_, h_;
    int lx0_ = 0, ly0_ = 0, lx1_, ly1_;
    std::vector<Color> px_;
};

template <class Shape, class PaintFn>
void ArtImage::fill(const Shape& shape, const PaintFn& paint, float soft) {
    soft = std::max(soft, 0.001f);
    for (int y = ly0_; y < ly1_; ++y)
        for (int x = lx0_; x < lx1_; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float d = shape(fx, fy);
            float cov = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            if (cov > 0) over(static_cast<std::size_t>(y * w_ + x), paint(fx, fy), cov);
        }
}

template <class Shape>
void ArtImage::erase(const Shape& shape, float soft) {
    soft = std::max(soft, 0.001f);
    for (int y = ly0_; y < ly1_; ++y)
        for (int x = lx0_; x < lx1_; ++x) {
            float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float cov = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            px_[static_cast<std::size_t>(y * w_ + x)].a *= 1 - cov;
        }
}

template <class Coverage, class PaintFn>
void ArtImage::blend(const Coverage& coverage, const PaintFn& paint) {
    for (int y = ly0_; y < ly1_; ++y)
        for (int x = lx0_; x < lx1_; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float cov = coverage(fx, fy);
            if (cov > 0) over(static_cast<std::size_t>(y * w_ + x), paint(fx, fy), cov);
        }
}

}  // namespace eng
