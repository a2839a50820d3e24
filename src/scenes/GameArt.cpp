// The look of Tessarine: golden blocks on a deep indigo board, soft shadows, white tintable UI.
// Every sprite the scenes use is listed here once, with its size and its painting.
#include "scenes/GameArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

namespace tess::scenes {
namespace {

using eng::ArtImage;
using eng::Color;
using eng::Vec2;

constexpr float kPi = 3.14159265f;

// Channels are 0 to 255 but alpha is 0 to 1, to match gray(). Alpha is rounded to the nearest
// byte: 0.45 gives 114.75, stored as 115.
Color rgb(int r, int g, int b, float a = 1) { return Color::bytes(r, g, b, static_cast<int>(std::lround(a * 255))); }

Color gray(float v, float a = 1) { return {v, v, v, a}; }

// The clamp lets callers pass a t outside 0 to 1, as gradients do for pixels beyond their ends;
// such pixels take the nearer end colour.
Color mix(Color a, Color b, float t) { return Color::lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

// Finds the direction in which the distance grows fastest, which is straight out of the shape, by
// sampling half a pixel to each side. Where the samples cancel out, as at the centre of a disc, it
// returns a zero vector instead of dividing by zero.
template <class Shape>
Vec2 normalOf(const Shape& f, float x, float y) {
    const float e = 0.5f;
    float gx = f(x + e, y) - f(x - e, y), gy = f(x, y + e) - f(x, y - e);
    float len = std::hypot(gx, gy);
    return len > 0 ? Vec2{gx / len, gy / len} : Vec2{0, 0};
}

// Light falls from the top-left, slightly from above.
const Vec2 kLight{-0.42f, -0.91f};

// Shapes are lambdas, combined by value, so that a picture's whole shape is inlined into the
// loop over its pixels (painting is most of the start-up on a page, which has no threads).
auto roundBox(float cx, float cy, float hw, float hh, float r) {
    // Every shape here returns a distance in pixels: negative inside, zero on the outline,
    // positive outside. hw and hh are half sizes, so roundBox(64, 64, 64, 64, 38) fills a 128
    // pixel picture from edge to edge.
    return [=](float x, float y) { return ArtImage::box(x, y, cx, cy, hw, hh, r); };
}
auto disc(float cx, float cy, float r) {
    return [=](float x, float y) { return ArtImage::circle(x, y, cx, cy, r); };
}
// Taking round off the distance pushes the outline outwards by that much and rounds the corners.
// The points must therefore lie inside the wanted outline: the play icon's left edge is given at x
// 40 with round 6 and is drawn at x 34.
auto poly(std::vector<Vec2> pts, float round = 0) {
    return [pts = std::move(pts), round](float x, float y) { return ArtImage::polygon(x, y, pts) - round; };
}
auto capsule(Vec2 a, Vec2 b, float halfWidth) {
    return [=](float x, float y) { return ArtImage::segment(x, y, a, b, halfWidth); };
}
// The nearest part wins, so a point is inside when it is inside at least one of them. The large
// start value stands for "far outside" until the first part has been measured.
template <class... Shapes>
auto unite(Shapes... parts) {
    return [=](float x, float y) {
        float d = 1e9f;
        ((d = std::min(d, parts(x, y))), ...);
        return d;
    };
}
// Inside b its negated distance turns positive, and the larger value wins. A point 20 deep in a
// and 5 deep in b gives max(-20, 5) = 5, which is outside, so b cuts a hole.
template <class A, class B>
auto subtract(A a, B b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// A colour function for fill and blend that ignores x. y0 and y1 must differ, as their difference
// is the divisor. The star runs from gray 1 at y 10 to 0.86 at y 120, so y 65 gets 0.93.
auto vertical(Color top, Color bottom, float y0, float y1) {
    return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

// Light and dark rims along the inside of a shape, following its outline.
template <class Shape>
void bevel(ArtImage& img, const Shape& shape, float width, Color light, float lightStrength, Color dark,
           float darkStrength) {
    auto rim = [&](float sign, float strength) {
        // sign and strength are copied because they are parameters of rim and are gone once it
        // returns. The shape and width belong to bevel and last through both blends, so references
        // are enough for them.
        return [&, sign, strength](float x, float y) {
            float d = shape(x, y);
            // Leaves out pixels clearly outside and those deeper than the rim before the costly
            // part, since normalOf measures the shape four more times.
            if (d >= 0.5f || -d > width) return 0.0f;
            Vec2 n = normalOf(shape, x, y);
            // With y growing downwards, a top edge has the normal (0, -1) and scores 0.91, and a
            // bottom edge scores -0.91. The sign turns the second case positive for the dark pass.
            float facing = (n.x * kLight.x + n.y * kLight.y) * sign;
            if (facing <= 0) return 0.0f;
            // The rim is strongest at the outline and gone at width: with width 7, a pixel 3.5
            // inside has depth 0.5. The edge factor below softens the last pixel, giving 0.5
            // exactly on the outline and 1 from half a pixel inside.
            float depth = 1 - std::clamp(-d / width, 0.0f, 1.0f);
            float edge = std::clamp(0.5f - d, 0.0f, 1.0f);
            return facing * std::pow(depth, 0.8f) * strength * edge;
        };
    };
    // The two passes never tint the same pixel, because facing has opposite signs in them and
    // values of zero or less are dropped.
    img.blend(rim(1, lightStrength), [light](float, float) { return light; });
    img.blend(rim(-1, darkStrength), [dark](float, float) { return dark; });
}

// A soft elliptical sheen, kept inside `inside` shrunk by `inset`.
template <class Shape>
void gloss(ArtImage& img, const Shape& inside, float inset, float cx, float cy, float rx, float ry, Color c) {
    img.blend(
        [&](float x, float y) {
            // A hard cut, so the sheen stays off the bevelled rim even where its ellipse is larger
            // than the shape. Inside the ellipse it is full out to 0.55 of the radius and fades to
            // nothing at 1.
            if (inside(x, y) > -inset) return 0.0f;
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            float r = std::sqrt(dx * dx + dy * dy);
            return 1 - ArtImage::smoothstep(0.55f, 1.0f, r);
        },
        [c](float, float) { return c; });
}

// top and bottom make the body's gradient, light and dark feed the bevel, and outline is the thin
// line just inside the edge. The palettes below list their colours in this order.
struct TilePalette {
    Color top, bottom, light, dark, outline;
};

const TilePalette kGold{rgb(255, 217, 92), rgb(246, 158, 26), rgb(255, 247, 205), rgb(190, 98, 6),
                        rgb(140, 66, 0, 0.7f)};
const TilePalette kShine{rgb(255, 253, 232), rgb(255, 216, 96), rgb(255, 255, 255), rgb(236, 150, 36),
                         rgb(220, 140, 30, 0.6f)};

// One golden square of a block. `half` is half the visible square; the rest of the picture is
// margin for the shadow and the gap between neighbouring tiles.
void paintTile(ArtImage& img, float cx, float cy, float half, bool shine) {
    // All the sizes in this function are written for a tile with half 46 and scaled by u. A half
    // of 73.6 gives u = 1.6 and a corner radius of 20.8, so large and small tiles keep the same
    // look.
    float u = half / 46.0f;
    float r = 13 * u;
    auto body = roundBox(cx, cy, half, half, r);
    // Keeps the work to this tile's surroundings, which counts in the logo, where seven tiles
    // share one picture. The margin of 12 u is enough for the glow, whose strength there is below
    // 0.01.
    img.limit(cx - half - 12 * u, cy - half - 12 * u, cx + half + 12 * u, cy + half + 12 * u);
    if (shine) {
        // The shining tile has a glow in place of a shadow. It is painted outside the body alone
        // and drops to about a third with every 2.2 u of distance.
        img.blend(
            [&](float x, float y) {
                float d = body(x, y);
                return d <= 0 ? 0.0f : 0.85f * std::exp(-d / (2.2f * u));
            },
            [](float, float) { return rgb(255, 236, 140); });
    } else {
        img.fill(roundBox(cx, cy + 2.5f * u, half - 0.5f * u, half, r), rgb(0, 0, 20, 0.45f), 5 * u);
    }
    const TilePalette& p = shine ? kShine : kGold;
    img.fill(body, vertical(p.top, p.bottom, cy - half, cy + half));
    bevel(img, body, 7 * u, p.light, 0.85f, p.dark, 0.75f);
    gloss(img, body, 6 * u, cx - 4 * u, cy - half * 0.52f, half * 0.95f, half * 0.5f, gray(1, shine ? 0.45f : 0.3f));
    // Makes a ring from one shape: a pixel counts as inside when it is in the body but less than
    // 1.3 u deep. At depth 0.5 u the larger value is -0.5 u, inside; at depth 2 u it is 0.7 u,
    // outside.
    img.fill([&](float x, float y) { return std::max(body(x, y), -(body(x, y) + 1.3f * u)); }, p.outline);
    img.fill(disc(cx - half * 0.6f, cy - half * 0.6f, 3.5f * u), gray(1, 0.45f), 6 * u);
    // Has to come last, or the next tile or layer painted into the same picture would be held to
    // this tile's area.
    img.unlimit();
}

// The colours of the board, its empty cells and the background behind everything: one set per
// look (the themes in Themes.cpp pick these pictures by name).
struct Scheme {
    Color slotTop, slotBottom, slotRimLight, slotRimDark, slotEdge;
    Color boardTop, boardBottom, boardEdge, boardRim;
    Color skyTop, skyMid, skyBottom, skyLight, corners;
    Color tints[5];
    float bubbleAlpha;  // scales the bokeh
};

const Scheme kLightScheme{rgb(25, 28, 72),    rgb(31, 35, 86),    rgb(92, 104, 210),
                          rgb(6, 7, 26),      rgb(5, 6, 22, 0.5f), rgb(20, 22, 60),
                          rgb(14, 16, 46),    rgb(0, 0, 10, 0.6f), rgb(132, 140, 255, 0.32f),
                          rgb(20, 17, 64),    rgb(42, 24, 96),    rgb(78, 32, 118),
                          rgb(120, 96, 255),  rgb(6, 4, 20),
                          {rgb(255, 255, 255), rgb(200, 180, 255), rgb(255, 190, 240), rgb(170, 210, 255),
                           rgb(255, 220, 150)},
                          1.0f};
// Charcoal with a cool tint; the blocks stay gold.
const Scheme kDarkScheme{rgb(36, 38, 46),    rgb(42, 44, 54),    rgb(110, 114, 132),
                         rgb(6, 6, 10),      rgb(4, 4, 8, 0.5f), rgb(25, 26, 32),
                         rgb(19, 20, 25),    rgb(0, 0, 0, 0.6f), rgb(150, 154, 176, 0.3f),
                         rgb(16, 16, 20),    rgb(22, 22, 28),    rgb(30, 30, 38),
                         rgb(110, 114, 140), rgb(4, 4, 6),
                         {rgb(255, 255, 255), rgb(190, 194, 210), rgb(210, 200, 220), rgb(180, 200, 220),
                          rgb(230, 210, 170)},
                         0.6f};
// Black, with cells and edges drawn as plain light lines.
const Scheme kContrastScheme{rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(0, 0, 0),
                             rgb(0, 0, 0),       rgb(150, 150, 150), rgb(0, 0, 0),
                             rgb(0, 0, 0),       rgb(255, 255, 255), rgb(0, 0, 0, 0),
                             rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(0, 0, 0),
                             rgb(0, 0, 0),       rgb(0, 0, 0),
                             {rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255),
                              rgb(255, 255, 255)},
                             0.35f};

void paintSlot(ArtImage& img, float cx, float cy, float half, const Scheme& k) {
    float u = half / 46.0f;
    auto body = roundBox(cx, cy, half, half, 12 * u);
    img.fill(body, vertical(k.slotTop, k.slotBottom, cy - half, cy + half));
    // Inset: the rim facing the light is in shadow, the far rim catches a little light.
    bevel(img, body, 7 * u, k.slotRimLight, 0.35f, k.slotRimDark, 0.85f);
    const float edge = k.slotEdge.a >= 1 ? 3.0f : 1.0f;
    img.fill([&](float x, float y) { return std::max(body(x, y), -(body(x, y) + edge * u)); }, k.slotEdge);
}

// Paints 160 pixels for a sprite listed as 100 wide, so 1.6 pixels per unit. The visible square is
// 147.2 wide, which leaves a margin of 6.4 pixels, or 4 units, on each side.
ArtImage square(bool shine) {
    ArtImage img(160, 160, Color{1, 0.85f, 0.4f, 0});
    paintTile(img, 80, 80, 73.6f, shine);
    return img;
}

// High-contrast squares: flat yellow with a black edge; a square on a line about to clear is
// white with black stripes, so that it differs from the landing cells by its pattern too.
ArtImage squareContrast(bool shine) {
    ArtImage img(160, 160, Color{1, 0.85f, 0, 0});
    const float half = 73.6f, u = half / 46.0f;
    auto body = roundBox(80, 80, half, half, 10 * u);
    img.fill(body, shine ? gray(1) : rgb(255, 214, 0));
    if (shine)
        img.fill(
            [&](float x, float y) {
                float d = body(x, y);
                // Bands across the diagonal, 12 units of black in every 36.
                float t = std::fmod(x + y + 1000.0f, 36.0f * u);
                float band = std::fabs(t - 18 * u) - 6 * u;
                return std::max(d, band);
            },
            gray(0));
    img.fill([&](float x, float y) { return std::max(body(x, y), -(body(x, y) + 7 * u)); }, gray(0));
    return img;
}

// The high-contrast panel: black with a white rim (its tint stays white).
ArtImage panelContrast() {
    ArtImage img(128, 128);
    auto body = roundBox(64, 64, 64, 64, 40);
    img.fill(body, gray(0));
    img.fill([&](float x, float y) { return std::max(body(x, y), -(body(x, y) + 5.0f)); }, gray(1));
    return img;
}

ArtImage slot(const Scheme& k) {
    ArtImage img(160, 160, Color{k.slotTop.r, k.slotTop.g, k.slotTop.b, 0});
    paintSlot(img, 80, 80, 73.6f, k);
    return img;
}

// Where a held block would land, in high contrast: the cell ringed in white with a white dot,
// so that it reads without its colour.
ArtImage slotPreview() {
    ArtImage img = slot(kContrastScheme);
    float u = 73.6f / 46.0f;
    auto body = roundBox(80, 80, 73.6f, 73.6f, 12 * u);
    img.fill([&](float x, float y) { return std::max(body(x, y), -(body(x, y) + 9 * u)); }, gray(1));
    img.fill(disc(80, 80, 14 * u), gray(1));
    return img;
}

ArtImage boardBack(const Scheme& k) {
    ArtImage img(128, 128, Color{k.boardTop.r, k.boardTop.g, k.boardTop.b, 0});
    auto body = roundBox(64, 64, 64, 64, 38);
    img.fill(body, vertical(k.boardTop, k.boardBottom, 0, 128));
    const float edge = k.boardEdge.a >= 1 ? 3.0f : 1.5f;
    img.fill([&](float x, float y) { return std::max(body(x, y), -(body(x, y) + edge)); }, k.boardEdge);
    img.fill([&](float x, float y) { return std::max(body(x, y) + 2.0f, -(body(x, y) + 4.0f)); }, k.boardRim);
    return img;
}

// A fixed little generator, so the bokeh of the background is the same on every run.
struct Lcg {
    std::uint32_t s;
    float next() {
        // The multiplication is meant to overflow; unsigned arithmetic wraps, and that is part of
        // the generator. Dropping the low 8 bits leaves 24, which a float holds exactly, so the
        // result runs from 0 up to but not including 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

// Soft art, a gradient and blurred bubbles with no sharp edge: painted at half the sprite's
// 720 x 1280 (a quarter of the pixels, a quarter of the painting time) and scaled up by the
// renderer's linear filtering, it looks the same. Sizes below are in sprite pixels times k.
ArtImage background(const Scheme& scheme) {
    const float k = 0.5f;
    const int w = 360, h = 640;
    ArtImage img(w, h, scheme.skyTop);
    const Color top = scheme.skyTop, mid = scheme.skyMid, bottom = scheme.skyBottom;
    img.blend([](float, float) { return 1.0f; },
              [&](float, float y) {
                  float t = y / h;
                  return t < 0.55f ? mix(top, mid, t / 0.55f) : mix(mid, bottom, (t - 0.55f) / 0.45f);
              });
    // A wide soft light behind the board.
    img.blend(
        [&](float x, float y) {
            float dx = (x - w * 0.5f) / (w * 0.75f), dy = (y - h * 0.45f) / (h * 0.4f);
            return 0.22f * std::exp(-(dx * dx + dy * dy) * 2.0f);
        },
        [&](float, float) { return scheme.skyLight; });
    Lcg rng{20240611u};
    const Color* tints = scheme.tints;
    for (int i = 0; i < 46; ++i) {
        float cx = rng.next() * w, cy = rng.next() * h;
        float big = rng.next();
        float r = (6 + big * big * 70) * k;
        float alpha = 0.03f + rng.next() * 0.07f;
        if (r < 14 * k) alpha += 0.08f;
        alpha *= scheme.bubbleAlpha;
        Color c = tints[static_cast<int>(rng.next() * 5) % 5];
        c.a = alpha;
        img.limit(cx - r - 4 * k, cy - r - 4 * k, cx + r + 4 * k, cy + r + 4 * k);
        img.fill(disc(cx, cy, r), c, 2 * k + r * 0.35f);
        if (r > 25 * k)
            img.fill([&](float x, float y) { return std::fabs(ArtImage::circle(x, y, cx, cy, r * 0.92f)) - 1.5f * k; },
                     Color{c.r, c.g, c.b, alpha * 0.8f}, 3 * k);
    }
    img.unlimit();
    // Darker corners pull the eye to the middle.
    img.blend(
        [&](float x, float y) {
            float dx = (x / w - 0.5f) * 2, dy = (y / h - 0.5f) * 2;
            return 0.35f * ArtImage::smoothstep(0.6f, 1.6f, dx * dx + dy * dy);
        },
        [&](float, float) { return scheme.corners; });
    return img;
}

ArtImage glow() {
    ArtImage img(128, 128);
    img.blend(
        [](float x, float y) {
            float r = std::hypot(x - 64, y - 64) / 64;
            // The glow must be fully clear at the picture's edge, or its square border would show.
            // The exponential alone is still about 0.01 there, so the smoothstep brings it down to
            // zero.
            if (r >= 1) return 0.0f;
            float a = std::exp(-r * r * 4.5f);
            return a * (1 - ArtImage::smoothstep(0.7f, 1.0f, r));
        },
        [](float, float) { return gray(1); });
    return img;
}

ArtImage spark() {
    ArtImage img(64, 64);
    img.blend(
        [](float x, float y) {
            float dx = x - 32, dy = y - 32;
            float r = std::hypot(dx, dy);
            float core = std::exp(-r * r / 18.0f);
            // One arm of the cross: t falls from 1 at the centre to 0 at 31 pixels, and the arm
            // gets thinner and fainter with it. Calling it with the axes swapped gives the other
            // arm.
            auto ray = [](float along, float across) {
                float t = std::max(0.0f, 1 - std::fabs(along) / 31.0f);
                return std::exp(-across * across / (2.0f + 6.0f * t)) * t * t;
            };
            float rays = std::max(ray(dx, dy), ray(dy, dx));
            float halo = 0.35f * std::exp(-r * r / 120.0f);
            // At the centre core, rays and halo add up to 2.35, so the sum is capped at full
            // strength.
            return std::min(1.0f, core + rays + halo);
        },
        [](float, float) { return gray(1); });
    return img;
}

// Ten points, 36 degrees apart, alternate between the outer and inner radius. The first lies at
// -90 degrees, which is straight up because y grows downwards.
std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

ArtImage star() {
    ArtImage img(128, 128);
    // The centre is at y 68, below the middle, because a five-pointed star reaches 56 up from its
    // centre but just about 45 down.
    auto s = poly(starPoints(64, 68, 56, 24), 4);
    img.fill(s, vertical(gray(1), gray(0.86f), 10, 120));
    bevel(img, s, 7, gray(1), 0.6f, gray(0.7f), 0.5f);
    return img;
}

ArtImage bubble() {
    ArtImage img(128, 128);
    img.fill(disc(64, 64, 60), gray(1, 0.1f), 2);
    img.fill([](float x, float y) { return std::fabs(ArtImage::circle(x, y, 64, 64, 57)) - 3; }, gray(1, 0.35f), 4);
    img.fill(disc(44, 42, 13), gray(1, 0.55f), 10);
    img.fill(disc(88, 92, 5), gray(1, 0.25f), 5);
    return img;
}

// Tintable pills and panels: near-white so a tint gives the colour and the highlight stays
// brighter than the body.
void paintPill(ArtImage& img, float w, float h, bool shadow) {
    // With a shadow and h = 128 the margin is about 7.7 above the body and 9.2 below it, the extra
    // being room for the shadow. Without one, a single pixel is left on each side.
    float m = shadow ? h * 0.06f : 1;
    float bodyH = h - m * (shadow ? 2.2f : 2);
    float top = m, bottom = top + bodyH;
    float cy = (top + bottom) / 2, r = bodyH / 2;
    auto body = roundBox(w / 2, cy, w / 2 - m, r, r);
    if (shadow) img.fill(roundBox(w / 2, cy + h * 0.05f, w / 2 - m, r, r), gray(0, 0.35f), h * 0.06f);
    // The lower part is the button's thickness: a darker band under the face.
    img.fill(body, gray(0.62f));
    // Moving the centre up by 5% of the body's height and taking the same amount off the half
    // height keeps the top edge in place and lifts the lower edge by 10%. That strip is where the
    // darker body shows.
    auto face = roundBox(w / 2, cy - bodyH * 0.05f, w / 2 - m, r - bodyH * 0.05f, r - bodyH * 0.05f);
    img.fill(face, vertical(gray(0.95f), gray(0.80f), top, bottom));
    gloss(img, face, bodyH * 0.06f, w / 2, top + bodyH * 0.26f, (w / 2 - m) * 0.95f, bodyH * 0.3f, gray(1, 0.7f));
}

ArtImage button() {
    ArtImage img(256, 128);
    paintPill(img, 256, 128, true);
    return img;
}

ArtImage buttonRound() {
    ArtImage img(128, 128);
    // Three discs from back to front: shadow, side and face. Their lowest points are at 126, 120
    // and 114, so a band of 6 pixels stays visible under the face.
    img.fill(disc(64, 68, 58), gray(0, 0.35f), 8);
    img.fill(disc(64, 62, 58), gray(0.62f));
    auto face = disc(64, 58, 56);
    img.fill(face, vertical(gray(0.95f), gray(0.80f), 2, 114));
    gloss(img, face, 6, 64, 32, 46, 24, gray(1, 0.7f));
    return img;
}

ArtImage panel() {
    ArtImage img(128, 128);
    auto body = roundBox(64, 64, 64, 64, 40);
    img.fill(body, vertical(gray(1), gray(0.93f), 0, 128));
    img.fill([&](float x, float y) { return std::max(body(x, y), -(body(x, y) + 2.0f)); }, gray(0.8f));
    return img;
}

ArtImage barBack() {
    ArtImage img(128, 64);
    auto body = roundBox(64, 32, 63, 31, 31);
    img.fill(body, vertical(gray(0.55f), gray(0.85f), 1, 63));
    bevel(img, body, 8, gray(0.95f), 0.3f, gray(0.3f), 0.6f);
    return img;
}

ArtImage barFill() {
    ArtImage img(128, 64);
    // The same outline as in barBack(), so a full bar covers its background exactly when both are
    // drawn at one size.
    auto body = roundBox(64, 32, 63, 31, 31);
    img.fill(body, vertical(gray(0.98f), gray(0.78f), 1, 63));
    gloss(img, body, 4, 64, 18, 60, 14, gray(1, 0.75f));
    return img;
}

ArtImage crown() {
    ArtImage img(128, 128, Color{1, 0.8f, 0.3f, 0});
    auto shape = unite(poly({{22, 98}, {14, 42}, {42, 66}, {64, 28}, {86, 66}, {114, 42}, {106, 98}}, 3),
                       roundBox(64, 100, 44, 10, 5));
    img.fill(subtract(shape, roundBox(64, 86, 60, 1.2f, 0)), rgb(120, 60, 0, 0.5f), 6);
    img.fill(shape, vertical(rgb(255, 226, 110), rgb(238, 150, 20), 28, 110));
    bevel(img, shape, 6, rgb(255, 248, 210), 0.8f, rgb(170, 86, 0), 0.7f);
    // The balls sit 4 to 5 pixels above the three points of the outline. Each has its own gradient
    // centred on its own height; one shared gradient would leave the middle ball lighter than the
    // others.
    for (Vec2 p : {Vec2{14, 38}, Vec2{64, 23}, Vec2{114, 38}}) {
        img.fill(disc(p.x, p.y, 8), vertical(rgb(255, 240, 170), rgb(240, 160, 30), p.y - 8, p.y + 8));
        img.fill(disc(p.x - 2.5f, p.y - 2.5f, 2.5f), gray(1, 0.9f), 2);
    }
    img.fill(roundBox(64, 86, 44, 1, 0), rgb(160, 80, 0, 0.5f));
    const Color gems[] = {rgb(70, 200, 255), rgb(255, 60, 110), rgb(70, 200, 255)};
    for (int i = 0; i < 3; ++i) {
        float x = 36 + 28 * static_cast<float>(i);
        img.fill(disc(x, 100, 6), vertical(mix(gems[i], gray(1), 0.4f), gems[i], 94, 106));
        img.fill(disc(x - 2, 98, 1.8f), gray(1, 0.9f), 1.5f);
    }
    return img;
}

ArtImage logo() {
    ArtImage img(256, 256, Color{1, 0.85f, 0.4f, 0});
    // A small block shape mid-fall: the game in one picture.
    const int cells[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}};
    // Three cells of 80 with 8 spare on each side make 256. The centres fall at 48, 128 and 208,
    // and a half of 36.5 leaves a gap of 7 between neighbouring tiles.
    const float cell = 80, origin = 8 + cell / 2;
    for (const auto& c : cells) {
        bool shine = c[0] == 1 && c[1] == 1;
        paintTile(img, origin + cell * static_cast<float>(c[0]), origin + cell * static_cast<float>(c[1]), 36.5f,
                  shine);
    }
    return img;
}

// Icons: white on transparent, 128x128, drawn with rounded strokes of one weight.
template <class Shape>
ArtImage icon(const Shape& shape) {
    ArtImage img(128, 128);
    img.fill(shape, gray(1));
    return img;
}

auto speaker() { return poly({{18, 50}, {40, 50}, {66, 26}, {66, 102}, {40, 78}, {18, 78}}, 4); }

auto note() {
    auto head = [](float cx, float cy) {
        return [=](float x, float y) {
            // A tilted ellipse, as a note head is.
            float dx = x - cx, dy = y - cy;
            float c = std::cos(-0.35f), s = std::sin(-0.35f);
            float rx = (dx * c - dy * s) / 15.0f, ry = (dx * s + dy * c) / 11.0f;
            // An approximate distance, right on the outline and along the short axis. Along the
            // long axis it reads too low: 15 pixels beyond the edge give 11. Filling a solid head
            // needs little more than the outline.
            return (std::sqrt(rx * rx + ry * ry) - 1) * 11.0f;
        };
    };
    return unite(head(40, 92), head(88, 82), capsule({52, 90}, {52, 30}, 5), capsule({100, 80}, {100, 20}, 5),
                 poly({{47, 24}, {105, 12}, {105, 30}, {47, 42}}, 1));
}

auto slash() { return capsule({22, 22}, {106, 106}, 7); }

template <class Shape>
ArtImage iconSlashed(const Shape& shape) {
    ArtImage img(128, 128);
    img.fill(shape, gray(1));
    // Erases a band along the slash with twice its half width before the slash is drawn, which
    // leaves a clear gap of 7 pixels on both sides. The end points must match those in slash(),
    // and the order cannot be swapped.
    img.erase(capsule({22, 22}, {106, 106}, 14));
    img.fill(slash(), gray(1));
    return img;
}

ArtImage gear() {
    // A disc and eight teeth around it, the angles' sines and cosines worked out once.
    float cosA[8], sinA[8];
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4;
        cosA[i] = std::cos(a);
        sinA[i] = std::sin(a);
    }
    // The capture copies both arrays and the disc into the lambda, so nothing in it points back at
    // this function's locals.
    auto wheel = [=, hub = disc(64, 64, 36)](float x, float y) {
        float d = std::min(1e9f, hub(x, y));
        for (int i = 0; i < 8; ++i) {
            float dx = x - 64, dy = y - 64;
            // Turns the pixel back by the tooth's angle, so one box on the x axis serves for all
            // eight teeth. It spans 26 to 54 from the centre and starts inside the disc of radius
            // 36, so each tooth is joined to the wheel.
            float px = dx * cosA[i] + dy * sinA[i], py = -dx * sinA[i] + dy * cosA[i];
            d = std::min(d, ArtImage::box(px, py, 40, 0, 14, 10, 4));
        }
        return d;
    };
    return icon(subtract(wheel, disc(64, 64, 15)));
}

ArtImage restart() {
    // Open ring, clockwise, with the arrow head at its upper end.
    auto ring = [](float x, float y) { return ArtImage::arc(x, y, {64, 66}, 38, 8, -kPi / 2 - 0.35f, kPi * 0.78f); };
    float a = kPi / 2 + 0.75f;  // where the gap starts, on the upper left
    // The angle is counted with y upwards, so the sine is subtracted to get picture coordinates.
    // The result is about (38, 38), and the arrow head's points are placed around it.
    Vec2 end{64 + 38 * std::cos(a), 66 - 38 * std::sin(a)};
    auto head = poly({{end.x - 22, end.y - 16}, {end.x + 20, end.y - 4}, {end.x - 10, end.y + 26}}, 2);
    return icon(unite(ring, head));
}

// A phone seen from the front, as an outline, for the vibration switch.
auto phone() {
    auto body = roundBox(64, 64, 24, 40, 8);
    return [=](float x, float y) { return std::max(body(x, y), -(body(x, y) + 9.0f)); };
}

auto shaking() {
    auto waves = [](float x, float y) {
        return std::min(ArtImage::arc(x, y, {64, 64}, 46, 5, 0, 0.45f), ArtImage::arc(x, y, {64, 64}, 46, 5, kPi, 0.45f));
    };
    return unite(phone(), waves);
}

// How to play, in three small pictures of a 4 by 4 board: `cells` marks each tile (row by row
// from the top: '.' empty, 'o' a square, '*' a shining square of a full line).
ArtImage miniBoard(const char* cells) {
    ArtImage img(256, 256, Color{0.1f, 0.1f, 0.3f, 0});
    const float cell = 52, origin = 26 + cell / 2;
    for (int i = 0; i < 16; ++i) {
        const float x = origin + cell * static_cast<float>(i % 4), y = origin + cell * static_cast<float>(i / 4);
        paintSlot(img, x, y, 23, kLightScheme);
        if (cells[i] != '.') paintTile(img, x, y, 22, cells[i] == '*');
    }
    return img;
}

ArtImage howToDrag() {
    ArtImage img = miniBoard("....oo..o...oo.o");
    // A block coming down onto the board, and the finger's way.
    paintTile(img, 182, 60, 21, false);
    paintTile(img, 226, 60, 21, false);
    img.fill(unite(capsule({150, 96}, {112, 134}, 6), poly({{98, 148}, {104, 116}, {130, 142}}, 2)), gray(1, 0.95f));
    return img;
}

ArtImage howToClear() { return miniBoard("o..o****.o..oo.o"); }

ArtImage howToEnd() {
    ArtImage img = miniBoard("oo.ooooo.ooooo.o");
    // Nothing in the tray fits: a cross over the board.
    img.fill(unite(capsule({70, 70}, {186, 186}, 13), capsule({186, 70}, {70, 186}, 13)), rgb(230, 96, 110, 0.95f));
    return img;
}

}  // namespace

const eng::ArtCatalogue& gameArt() {
    static const eng::ArtCatalogue catalogue = [] {
        eng::ArtCatalogue c;
        // What the loading and home screens show.
        static constexpr std::string_view kFirstScreen[] = {"logo",          "button",        "button_round",
                                                            "icon_play",     "icon_settings", "icon_menu",
                                                            "bar_back",      "bar_fill",      "white"};
        auto add = [&c](const char* name, float w, float h, std::function<ArtImage()> paint,
                        std::optional<eng::NineSlice> slices = std::nullopt) {
            const bool first = std::find(std::begin(kFirstScreen), std::end(kFirstScreen), name) != std::end(kFirstScreen);
            c.add({name, w, h, std::move(paint), slices, false, first});
        };
        // World sprites, 100 pixels per unit.
        add("square", 100, 100, [] { return square(false); });
        add("square_shine", 100, 100, [] { return square(true); });
        add("slot", 100, 100, [] { return slot(kLightScheme); });
        // Pictures drawn stretched keep their rounded corners; pills stay pills at any length.
        add("board_back", 100, 100, [] { return boardBack(kLightScheme); }, eng::NineSlice{40, 0.045f, 128});
        // The biggest: painted first; a first start shows the light look.
        c.add({"background", 720, 1280, [] { return background(kLightScheme); }, std::nullopt, true, true});
        // The same pictures in the dark and high-contrast looks.
        add("slot_dark", 100, 100, [] { return slot(kDarkScheme); });
        add("board_back_dark", 100, 100, [] { return boardBack(kDarkScheme); }, eng::NineSlice{40, 0.045f, 128});
        add("background_dark", 720, 1280, [] { return background(kDarkScheme); });
        add("slot_contrast", 100, 100, [] { return slot(kContrastScheme); });
        add("slot_preview_contrast", 100, 100, slotPreview);
        add("board_back_contrast", 100, 100, [] { return boardBack(kContrastScheme); },
            eng::NineSlice{40, 0.045f, 128});
        add("background_contrast", 720, 1280, [] { return background(kContrastScheme); });
        add("square_contrast", 100, 100, [] { return squareContrast(false); });
        add("square_shine_contrast", 100, 100, [] { return squareContrast(true); });
        add("panel_contrast", 128, 128, panelContrast, eng::NineSlice{40, 0.07f, 128});
        add("glow", 100, 100, glow);
        add("spark", 100, 100, spark);
        add("star", 100, 100, star);
        add("bubble", 100, 100, bubble);
        // User-interface sprites (sizes are the art's own; images stretch them).
        add("white", 16, 16, [] { return ArtImage(8, 8, gray(1)); });
        add("panel", 128, 128, panel, eng::NineSlice{40, 0.07f, 128});
        add("button", 256, 96, button, eng::NineSlice{64, 0.5f, 128});
        add("button_round", 128, 128, buttonRound);
        add("bar_back", 256, 32, barBack, eng::NineSlice{32, 0.5f, 64});
        add("bar_fill", 256, 32, barFill, eng::NineSlice{32, 0.5f, 64});
        add("crown", 128, 128, crown);
        add("logo", 256, 256, logo);
        add("icon_pause", 128, 128,
            [] { return icon(unite(roundBox(44, 64, 12, 36, 6), roundBox(84, 64, 12, 36, 6))); });
        add("icon_hint", 128, 128, [] {
            // A light bulb: the glass, its neck and the screw cap under it.
            return icon(unite(disc(64, 50, 32), roundBox(64, 86, 17, 11, 4), roundBox(64, 106, 11, 5, 3)));
        });
        add("icon_play", 128, 128, [] { return icon(poly({{40, 26}, {104, 64}, {40, 102}}, 6)); });
        add("icon_settings", 128, 128, gear);
        add("icon_home", 128, 128, [] {
            auto house = unite(poly({{64, 16}, {116, 62}, {12, 62}}, 3), roundBox(64, 82, 36, 28, 5));
            return icon(subtract(house, roundBox(64, 98, 11, 16, 4)));
        });
        add("icon_restart", 128, 128, restart);
        add("icon_music_on", 128, 128, [] { return icon(note()); });
        add("icon_music_off", 128, 128, [] { return iconSlashed(note()); });
        add("icon_sound_on", 128, 128, [] {
            return icon(unite(
                speaker(),
                [](float x, float y) {
                    return ArtImage::arc(x, y, {66, 64}, 20, 5, 0, 0.8f);
                },
                [](float x, float y) {
                    return ArtImage::arc(x, y, {66, 64}, 40, 5, 0, 0.8f);
                }));
        });
        add("icon_sound_off", 128, 128, [] {
            return icon(unite(speaker(), capsule({80, 50}, {108, 78}, 6), capsule({108, 50}, {80, 78}, 6)));
        });
        // Motion: a ball flying, with its speed lines; less motion (the switch on): the ball at rest.
        add("icon_motion", 128, 128, [] {
            return icon(unite(disc(80, 64, 28), capsule({14, 46}, {38, 46}, 6), capsule({8, 64}, {38, 64}, 6),
                              capsule({14, 82}, {38, 82}, 6)));
        });
        add("icon_motion_still", 128, 128,
            [] { return icon(unite(disc(64, 62, 30), capsule({20, 106}, {108, 106}, 6))); });
        add("icon_close", 128, 128, [] {
            return icon(unite(capsule({32, 32}, {96, 96}, 10), capsule({96, 32}, {32, 96}, 10)));
        });
        add("icon_star", 128, 128, [] { return icon(poly(starPoints(64, 68, 56, 24), 4)); });
        add("icon_stats", 128, 128, [] {
            return icon(unite(roundBox(34, 84, 12, 24, 4), roundBox(64, 64, 12, 44, 4), roundBox(94, 76, 12, 32, 4)));
        });
        add("icon_daily", 128, 128, [] {
            auto page = roundBox(64, 70, 44, 40, 10);
            auto frame = [=](float x, float y) { return std::max(page(x, y), -(page(x, y) + 9.0f)); };
            return icon(unite(frame, roundBox(64, 42, 44, 12, 6), capsule({42, 18}, {42, 36}, 6),
                              capsule({86, 18}, {86, 36}, 6), roundBox(52, 80, 9, 9, 2)));
        });
        add("icon_vibrate_on", 128, 128, [] { return icon(shaking()); });
        add("icon_vibrate_off", 128, 128, [] { return iconSlashed(phone()); });
        add("howto_drag", 256, 256, howToDrag);
        add("howto_clear", 256, 256, howToClear);
        add("howto_end", 256, 256, howToEnd);
        add("icon_menu", 128, 128, [] {
            return icon(unite(capsule({26, 34}, {102, 34}, 8), capsule({26, 64}, {102, 64}, 8),
                              capsule({26, 94}, {102, 94}, 8)));
        });
        return c;
    }();
    return catalogue;
}

}  // namespace tess::scenes
