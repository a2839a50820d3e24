// Draws a draw list's items into the SDL renderer: pictures, nine-slices, plain rectangles and
// texts, over the whole game area or only a part of it.
#include "backends/sdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Multiplies a picture's pixels by a tint, as SDL's blitter modulates them on the way (the
// same integer rounding), so that a copy baked with its tint is blitted without modulation.
void bakeTint(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    const SDL_PixelFormat* f = s->format;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            auto scaled = [p](Uint32 mask, Uint8 shift, Uint8 by) {
                Uint32 v = (p & mask) >> shift;
                return ((v * by / 255) << shift) & mask;
            };
            row[x] = scaled(f->Rmask, f->Rshift, r) | scaled(f->Gmask, f->Gshift, g) | scaled(f->Bmask, f->Bshift, b) |
                     scaled(f->Amask, f->Ashift, a);
        }
    }
}

void tint(SDL_Texture* t, const Color& c, bool additive) {
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
    SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

constexpr Uint32 kWhite = 0xFFFFFFFFu;

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlArt& art, SdlText& text, bool software)
    : renderer_(renderer), art_(art), text_(text), scaled_(software ? std::make_unique<SdlScaledCopies>() : nullptr) {}

SdlView SdlPainter::view(const DrawList& list) const {
    SDL_Rect area = gameArea_;
    if (intoBase_) area.x = area.y = 0;
    return SdlView::of(list, area);
}

const SdlText::Rendered* SdlPainter::placeText(const DrawItem& item, const SDL_FRect& d, float px, SDL_FRect& at) {
    const SdlText::Rendered* t = text_.get(item.text, px);
    if (!t) return nullptr;
    // A text wider than its box (a long translation) shrinks to fit it.
    if (static_cast<float>(t->width) > d.w && d.w > 1) {
        t = text_.get(item.text, std::floor(px * d.w / static_cast<float>(t->width)));
        if (!t) return nullptr;
    }
    float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
    float x = item.align == TextAlign::Left    ? d.x
              : item.align == TextAlign::Right ? d.x + d.w - tw
                                               : d.x + (d.w - tw) / 2;
    // Whole pixels keep the glyphs sharp.
    at = {std::floor(x + 0.5f), std::floor(d.y + (d.h - th) / 2 + 0.5f), tw, th};
    return t;
}

SDL_Rect SdlPainter::reach(const DrawItem& item, const SdlView& v) {
    int flip = SDL_FLIP_NONE;
    SDL_FRect d = v.placed(item, flip);
    if (item.kind == DrawKind::Text) {
        SDL_FRect at;
        if (placeText(item, d, v.textPixels(item), at)) {
            float x0 = std::min(d.x, at.x), y0 = std::min(d.y, at.y);
            d = {x0, y0, std::max(d.x + d.w, at.x + at.w) - x0, std::max(d.y + d.h, at.y + at.h) - y0};
        }
    }
    // Whole pixels with a pixel to spare for filtering and rounded cuts; in the game area's
    // own pixels, from its top-left.
    int x0 = static_cast<int>(std::floor(d.x)) - 2, y0 = static_cast<int>(std::floor(d.y)) - 2;
    int x1 = static_cast<int>(std::ceil(d.x + d.w)) + 2, y1 = static_cast<int>(std::ceil(d.y + d.h)) + 2;
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlPainter::render(const DrawList& list, const Pass& pass) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (!pass.area && !touchOnly_) SDL_RenderClear(renderer_);
    const SdlView v = view(list);
    SDL_RenderSetViewport(renderer_, &v.vp);
    area_ = pass.area;
    SDL_RenderSetClipRect(renderer_, pass.area);
    if (pass.base && pass.area)
        SDL_RenderCopy(renderer_, pass.base, pass.area, pass.area);
    else if (pass.from == 0 && !touchOnly_)
        fillBackground(list, v, pass);

    const bool reached = pass.area && pass.reaches && pass.reaches->size() == list.items.size();
    for (std::size_t k = pass.from; k < std::min(pass.to, list.items.size()); ++k) {
        const DrawItem& item = list.items[k];
        if (item.color.a < kInvisibleAlpha) continue;
        if (pass.area) {
            SDL_Rect r = reached ? (*pass.reaches)[k] : reach(item, v);
            if (!SDL_HasIntersection(&r, pass.area)) continue;
        }
        drawItem(item, v);
    }
    area_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlPainter::fillBackground(const DrawList& list, const SdlView& v, const Pass& pass) {
    // The background picture usually hides all of it: a fill nobody sees would also cost a
    // shader on a GL driver on the CPU, compiled at the first frame.
    const SDL_Rect all{0, 0, v.vp.w, v.vp.h};
    if (!list.items.empty() && hides(list.items[0], v, pass.area ? *pass.area : all)) return;
    Color bg = list.hasCamera ? list.camera.background : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(renderer_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderFillRect(renderer_, &all);
}

void SdlPainter::drawItem(const DrawItem& item, const SdlView& v) {
    int flip = SDL_FLIP_NONE;
    const SDL_FRect d = v.placed(item, flip);
    switch (item.kind) {
        case DrawKind::Text: drawText(item, d, v.textPixels(item)); break;
        case DrawKind::Sprite:
        case DrawKind::Particle: {
            // A particle without a sprite of its own is a soft glow.
            const SdlArt::Texture* tex = item.sprite                       ? art_.find(item.sprite->name)
                                         : item.kind == DrawKind::Particle ? art_.find("glow")
                                                                           : nullptr;
            drawSprite(item, d, flip, tex);
            break;
        }
    }
}

void SdlPainter::keepScaledCopies(const DrawList& list) {
    if (!scaled_) return;
    touchOnly_ = true;
    render(list, {});
    touchOnly_ = false;
    scaled_->sweep(frame_);
}

bool SdlPainter::nineSliceCuts(const SdlArt::Texture& tex, const SDL_FRect& d, float (&xs)[4], float (&ys)[4]) {
    float c = std::min({tex.cornerFraction * std::min(d.w, d.h), d.w / 2, d.h / 2});
    // The cuts land on whole pixels, so that the pieces meet exactly: at a fractional cut the
    // software renderer shows a line of the neighbouring piece's edge.
    xs[0] = std::round(d.x), xs[1] = std::round(d.x + c), xs[2] = std::round(d.x + d.w - c),
    xs[3] = std::round(d.x + d.w);
    ys[0] = std::round(d.y), ys[1] = std::round(d.y + c), ys[2] = std::round(d.y + d.h - c),
    ys[3] = std::round(d.y + d.h);
    return xs[2] > xs[1] && ys[2] > ys[1];
}

const SdlArt::Texture* SdlPainter::solidPicture(const DrawItem& item) {
    if (item.kind != DrawKind::Sprite || !item.sprite || item.additive || channel(item.color.a) != 255 || item.fill < 1)
        return nullptr;
    return art_.find(item.sprite->name);
}

bool SdlPainter::body(const DrawItem& item, const SdlView& v, SDL_FRect& out) {
    const SdlArt::Texture* tex = solidPicture(item);
    if (!tex) return false;
    int flip = SDL_FLIP_NONE;
    const SDL_FRect d = v.placed(item, flip);
    if (tex->cornerFraction > 0) {
        float xs[4], ys[4];
        if (!tex->middleOpaque || !nineSliceCuts(*tex, d, xs, ys)) return false;
        out = {xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]};
        return true;
    }
    out = d;
    return tex->opaque;
}

bool SdlPainter::hides(const DrawItem& item, const SdlView& v, const SDL_Rect& r) {
    const SdlArt::Texture* tex = solidPicture(item);
    if (!tex || !tex->opaque || tex->cornerFraction > 0) return false;
    int flip = SDL_FLIP_NONE;
    const SDL_FRect d = v.placed(item, flip);
    // A GL renderer shades the pixels whose centres the rectangle holds; SDL's software
    // renderer cuts the rectangle's corner and size down to whole pixels. Both must cover `r`.
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    return d.x <= static_cast<float>(r.x) && d.y <= static_cast<float>(r.y) &&
           d.x + d.w >= static_cast<float>(r.x + r.w) && d.y + d.h >= static_cast<float>(r.y + r.h) && x <= r.x &&
           y <= r.y && x + w >= r.x + r.w && y + h >= r.y + r.h;
}

void SdlPainter::drawText(const DrawItem& item, const SDL_FRect& d, float px) {
    if (touchOnly_) return;
    SDL_FRect at;
    const SdlText::Rendered* t = placeText(item, d, px, at);
    if (!t) return;
    tint(t->texture, item.color, item.additive);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &at);
}

void SdlPainter::drawSprite(const DrawItem& item, const SDL_FRect& d, int flip, const SdlArt::Texture* tex) {
    float fill = std::clamp(item.fill, 0.0f, 1.0f);
    if (fill <= 0 || d.w <= 0 || d.h <= 0) return;
    if (!tex) return drawRect(item, d, fill);
    tint(tex->texture, item.color, item.additive);
    if (tex->cornerFraction > 0) return drawNineSlice(*tex, d, fill);
    SDL_Rect src{0, 0, tex->width, tex->height};
    SDL_FRect dst = d;
    if (fill < 1) {
        src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(tex->width) * fill)));
        dst.w = d.w * static_cast<float>(src.w) / static_cast<float>(tex->width);
        if (flip & SDL_FLIP_HORIZONTAL) src.x = tex->width - src.w;
    }
    copy(*tex, src, dst, flip, tex->opaque);
}

void SdlPainter::drawRect(const DrawItem& item, const SDL_FRect& d, float fill) {
    if (touchOnly_) return;
    SDL_SetRenderDrawBlendMode(renderer_, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channel(item.color.r), channel(item.color.g), channel(item.color.b),
                           channel(item.color.a));
    SDL_FRect r{d.x, d.y, d.w * fill, d.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlPainter::drawNineSlice(const SdlArt::Texture& tex, const SDL_FRect& d, float fill) {
    // Nine slices: corners keep their shape, edges and middle stretch. A partial fill clips the
    // whole picture, so a progress bar keeps its rounded end.
    bool clip = fill < 1;
    if (clip) {
        SDL_Rect c{static_cast<int>(std::floor(d.x)), static_cast<int>(std::floor(d.y)),
                   static_cast<int>(std::lround(d.w * fill)), static_cast<int>(std::ceil(d.h)) + 1};
        // Inside the area being drawn again, when only a part of the frame is.
        if (area_ && !SDL_IntersectRect(&c, area_, &c)) return;
        SDL_RenderSetClipRect(renderer_, &c);
    }
    int b = static_cast<int>(std::lround(tex.border));
    const int sxs[4] = {0, b, tex.width - b, tex.width};
    const int sys[4] = {0, b, tex.height - b, tex.height};
    float dxs[4], dys[4];
    nineSliceCuts(tex, d, dxs, dys);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect s{sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]};
            SDL_FRect r{dxs[i], dys[j], dxs[i + 1] - dxs[i], dys[j + 1] - dys[j]};
            if (s.w <= 0 || s.h <= 0 || r.w <= 0 || r.h <= 0) continue;
            // A piece outside the area being drawn again is not drawn (nor scaled for it).
            if (area_ && !touchOnly_) {
                SDL_Rect piece{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                               static_cast<int>(r.h)};
                if (!SDL_HasIntersection(&piece, area_)) continue;
            }
            // A body with no transparent pixel (the board's back) covers what is under it.
            copy(tex, s, r, SDL_FLIP_NONE, i == 1 && j == 1 ? tex.middleOpaque : tex.opaque);
        }
    if (clip) SDL_RenderSetClipRect(renderer_, area_);
}

void SdlPainter::copy(const SdlArt::Texture& tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, bool opaque) {
    if (touchOnly_ && (!scaled_ || !tex.pixels || flip != SDL_FLIP_NONE)) return;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(tex.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex.texture, &a);
    SDL_GetTextureBlendMode(tex.texture, &mode);
    // Pixels with no transparent one among them drawn at full alpha cover what is under them:
    // blending would give the same pixels, only slower (the background fills the whole window).
    // The renderers take the mode with each copy, so the next piece of a picture can blend.
    const SDL_BlendMode asked = mode;
    if (opaque && a == 255 && mode == SDL_BLENDMODE_BLEND) {
        mode = SDL_BLENDMODE_NONE;
        SDL_SetTextureBlendMode(tex.texture, mode);
    }
    struct Restore {
        SDL_Texture* t;
        SDL_BlendMode was, now;
        ~Restore() {
            if (was != now) SDL_SetTextureBlendMode(t, was);
        }
    } restore{tex.texture, asked, mode};
    const Uint32 tinted = Uint32{r} << 24 | Uint32{g} << 16 | Uint32{b} << 8 | a;
    if (scaled_ && tex.pixels && flip == SDL_FLIP_NONE && copyScaled(tex, src, dst, tinted, mode)) return;
    SDL_RenderCopyExF(renderer_, tex.texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

bool SdlPainter::copyScaled(const SdlArt::Texture& tex, const SDL_Rect& src, const SDL_FRect& dst, Uint32 tinted,
                            SDL_BlendMode mode) {
    // The software renderer copies to whole pixels, the size cut down: so does the copy.
    int w = std::max(static_cast<int>(dst.w), 1), h = std::max(static_cast<int>(dst.h), 1);
    // SDL blits a tinted picture through its slow per-pixel path, an untinted one through
    // its fast blending loop; a copy is kept for a tint as for a size. The fast loop rounds
    // its blend a little differently: at most a level of 255 apart.
    const bool scaled = w != src.w || h != src.h;
    if (touchOnly_) {
        for (Uint32 t : {tinted, kWhite}) {
            auto it = scaled_->copies.find({tex.pixels, src.x, src.y, src.w, src.h, w, h, t});
            if (it != scaled_->copies.end()) it->second.lastFrame = frame_;
        }
        return true;
    }
    if (!scaled && tinted == kWhite) return false;
    SDL_Texture* made = scaledCopy(tex, src, w, h, tinted);
    bool modulate = false;
    if (!made && scaled && tinted != kWhite) {
        // A tint that changes from frame to frame (a particle fading) is not kept; the
        // picture scaled to the size is, and is tinted on the way. SDL would scale it
        // into a scratch picture and tint that the same way, on every copy.
        made = scaledCopy(tex, src, w, h, kWhite);
        modulate = made != nullptr;
    }
    if (!made) return false;
    const auto part = [&](int shift) { return modulate ? static_cast<Uint8>(tinted >> shift) : Uint8{255}; };
    SDL_SetTextureColorMod(made, part(24), part(16), part(8));
    SDL_SetTextureAlphaMod(made, part(0));
    SDL_SetTextureBlendMode(made, mode);
    SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, made, nullptr, &at);
    return true;
}

void SdlPainter::setGameArea(const SDL_Rect& area) {
    // The copies are scaled for the game area's size and are never drawn at another: they go
    // at once rather than when they expire, and a window being resized, which passes through
    // a size every frame, makes none until its size has lasted.
    if (scaled_ && gameArea_.w > 0 && (area.w != gameArea_.w || area.h != gameArea_.h)) {
        scaled_->clear();
        resizedFrame_ = frame_;
    }
    gameArea_ = area;
}

SDL_Texture* SdlPainter::scaledCopy(const SdlArt::Texture& tex, const SDL_Rect& src, int w, int h, Uint32 tint) {
    const SdlScaledCopies::Key key{tex.pixels, src.x, src.y, src.w, src.h, w, h, tint};
    SdlScaledCopies::Copy& c = scaled_->copies[key];
    // Made once it has been drawn in two frames: a size or a tint of one frame only (an
    // animation passing through) is not kept. What goes into the base picture has settled,
    // and is made at once.
    if (c.uses == 0 || c.lastFrame != frame_) ++c.uses;
    c.lastFrame = frame_;
    const bool settled = !resizedFrame_ || frame_ >= *resizedFrame_ + kSettledFrames;
    if (!c.texture && settled && c.uses >= (intoBase_ ? 1 : 2) && scaled_->mayMake(key, frame_)) {
        // Scaled as the renderer scales a filtered picture on the way: bilinear, into a surface
        // of the picture's own format. The same pixels, once.
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, tex.pixels->format->format)) {
            SDL_Rect from = src;
            bool ok = false;
            if (w != src.w || h != src.h) {
                ok = SDL_SoftStretchLinear(tex.pixels, &from, s, nullptr) == 0;
            } else {
                SDL_SetSurfaceBlendMode(tex.pixels, SDL_BLENDMODE_NONE);
                ok = SDL_BlitSurface(tex.pixels, &from, s, nullptr) == 0;
            }
            if (ok && tint != kWhite)
                bakeTint(s, static_cast<Uint8>(tint >> 24), static_cast<Uint8>(tint >> 16),
                         static_cast<Uint8>(tint >> 8), static_cast<Uint8>(tint));
            if (ok) c.texture = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            if (c.texture) scaled_->pixels += SdlScaledCopies::size(key);
        }
    }
    return c.texture;
}

}  // namespace eng
