// Pixel painting with signed-distance shapes: one-pixel anti-aliasing, soft edges for shadows.
#include "engine/render/ArtImage.h"

#include <algorithm>
#include <cmath>

namespace eng {

ArtImage::ArtImage(int width, int height, Color clear)
    : w_(width), h_(height), lx1_(width), ly1_(height), px_(static_cast<std::size_t>(width * height), clear) {}

void ArtImage::over(std::size_t i, Color c, float coverage) {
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

void ArtImage::fill(const Sdf& shape, const Paint& paint, float soft) {
    soft = std::max(soft, 0.001f);
    for (int y = ly0_; y < ly1_; ++y)
        for (int x = lx0_; x < lx1_; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float d = shape(fx, fy);
            float cov = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            if (cov > 0) over(static_cast<std::size_t>(y * w_ + x), paint(fx, fy), cov);
        }
}

void ArtImage::fill(const Sdf& shape, Color color, float soft) {
    fill(
        shape, [color](float, float) { return color; }, soft);
}

void ArtImage::erase(const Sdf& shape, float soft) {
    soft = std::max(soft, 0.001f);
    for (int y = ly0_; y < ly1_; ++y)
        for (int x = lx0_; x < lx1_; ++x) {
            float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float cov = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            px_[static_cast<std::size_t>(y * w_ + x)].a *= 1 - cov;
        }
}

void ArtImage::blend(const std::function<float(float, float)>& coverage, const Paint& paint) {
    for (int y = ly0_; y < ly1_; ++y)
        for (int x = lx0_; x < lx1_; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float cov = coverage(fx, fy);
            if (cov > 0) over(static_cast<std::size_t>(y * w_ + x), paint(fx, fy), cov);
        }
}

std::vector<std::uint8_t> ArtImage::rgba() const {
    std::vector<std::uint8_t> out(px_.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < px_.size(); ++i) {
        out[i * 4 + 0] = byte(px_[i].r);
        out[i * 4 + 1] = byte(px_[i].g);
        out[i * 4 + 2] = byte(px_[i].b);
        out[i * 4 + 3] = byte(px_[i].a);
    }
    return out;
}

void ArtImage::limit(float x0, float y0, float x1, float y1) {
    lx0_ = std::clamp(static_cast<int>(std::floor(x0)), 0, w_);
    ly0_ = std::clamp(static_cast<int>(std::floor(y0)), 0, h_);
    lx1_ = std::clamp(static_cast<int>(std::ceil(x1)), 0, w_);
    ly1_ = std::clamp(static_cast<int>(std::ceil(y1)), 0, h_);
}

float ArtImage::box(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    radius = std::min({radius, hw, hh});
    float qx = std::fabs(x - cx) - hw + radius;
    float qy = std::fabs(y - cy) - hh + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float ArtImage::circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float ArtImage::segment(float x, float y, Vec2 a, Vec2 b, float halfWidth) {
    float px = x - a.x, py = y - a.y, ex = b.x - a.x, ey = b.y - a.y;
    float len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? std::clamp((px * ex + py * ey) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - ex * t, py - ey * t) - halfWidth;
}

float ArtImage::polygon(float x, float y, const std::vector<Vec2>& v) {
    std::size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        float len2 = ex * ex + ey * ey;
        float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        bool c1 = (y >= v[i].y), c2 = (y < v[j].y), c3 = (ex * wy > ey * wx);
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float ArtImage::arc(float x, float y, Vec2 c, float r, float t, float angle, float halfAperture) {
    // Rotate so that the arc's middle points along +y, then fold onto the right half.
    float dx = x - c.x, dy = c.y - y;  // y up
    float rot = 1.5707963f - angle;
    float px = dx * std::cos(rot) - dy * std::sin(rot);
    float py = dx * std::sin(rot) + dy * std::cos(rot);
    px = std::fabs(px);
    float sx = std::sin(halfAperture), sy = std::cos(halfAperture);
    float d = (sy * px > sx * py) ? std::hypot(px - sx * r, py - sy * r) : std::fabs(std::hypot(px, py) - r);
    return d - t;
}

float ArtImage::smoothstep(float e0, float e1, float v) {
    float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace eng
