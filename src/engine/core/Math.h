// Small value types shared by the whole engine: vectors, colours, boxes and rectangles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace eng {

// Plain values passed by copy: vectors, integer cells, colours and boxes with inline arithmetic
// and no shared state. Equality is memberwise and exact, with no tolerance for float rounding.
// Bounds is built on Vec3 and BoundsInt on Vec3i, and both derive their corners on demand, so
// moving a box means changing one field. Nothing here clamps or validates its input.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Component-wise product, used for scales.
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr bool operator==(const Vec3&) const = default;
    static constexpr Vec3 one() { return {1, 1, 1}; }
    // t is not clamped: 0 gives a, 0.5 the midpoint, and 1.5 goes past b by half the distance.
    static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Vec2i {
    int x = 0, y = 0;
    constexpr bool operator==(const Vec2i&) const = default;
};

struct Vec3i {
    int x = 0, y = 0, z = 0;
    constexpr Vec3i operator+(Vec3i o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3i operator-(Vec3i o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr bool operator==(const Vec3i&) const = default;
    // Orders by x, then y, then z, so cells can be keys of sorted containers: (1, 9, 9) comes
    // before (2, 0, 0).
    constexpr auto operator<=>(const Vec3i&) const = default;
};

struct Vec3iHash {
    std::size_t operator()(const Vec3i& v) const noexcept {
        // The cast to 32 bits keeps a negative coordinate from sign-extending into the upper half
        // of h. The product is taken before the xor, so each earlier coordinate is spread over the
        // word before the next one is mixed in.
        std::uint64_t h = static_cast<std::uint32_t>(v.x);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(v.y);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(v.z);
        // Folds high bits into the low ones, which tables pick their buckets by and which alone
        // survive where size_t has 32 bits.
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// Colour with float channels in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    // Maps 0 to 0 and 255 to 1, so 51 becomes 0.2; values outside 0 to 255 leave the channel
    // range.
    static constexpr Color bytes(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    static Color lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Axis-aligned box given by its centre and half-extents.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    // Corners (0, 0, 0) and (4, 2, 0) give centre (2, 1, 0) and extents (2, 1, 0). lo must not
    // exceed hi on any axis, or the extents turn negative.
    static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    // Grows this box to cover o too. A default Bounds is a point at the origin, so a union started
    // from one also covers the origin; start from the first real box instead.
    void encapsulate(const Bounds& o) {
        Vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        *this = fromMinMax({std::min(lo.x, olo.x), std::min(lo.y, olo.y), std::min(lo.z, olo.z)},
                           {std::max(hi.x, ohi.x), std::max(hi.y, ohi.y), std::max(hi.z, ohi.z)});
    }
    // Ignores z and counts the edges as inside.
    bool contains2D(Vec2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
};

// Integer box of cells: the lowest cell and the number of cells along each axis.
struct BoundsInt {
    Vec3i position;
    Vec3i size;
    Vec3i min() const { return position; }
    // Position 2 with size 3 covers cells 2, 3 and 4, and max gives 5.
    Vec3i max() const { return position + size; }  // exclusive
};

// Rectangle by its lower-left corner and size (y grows upwards).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so a point on the border shared by two touching rectangles
    // is in both.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace eng
