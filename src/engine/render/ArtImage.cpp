// Pixel painting with signed-distance shapes: one-pixel anti-aliasing, soft edges for shadows.
#include "engine/render/ArtImage.h"

#include <algorithm>
#include <cmath>

namespace eng {

ArtImage::ArtImage(int width, int height, Color clear)
    : w_(width), h_(height), lx1_(width), ly1_(height), px_(static_cast<std::size_t>(width * height), clear) {}

std::vector<std::uint8_t> ArtImage::rgba() const {
    std::vector<std::uint8_t> out(px_.size() * 4);
    // Rounded half away from zero, as std::lround does (exact in double for 0..255), without
    // its library call for each of the four channels.
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(static_cast<double>(std::clamp(v, 0.0f, 1.0f) * 255.0f) + 0.5);
    };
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

}  // namespace eng
