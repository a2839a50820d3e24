// Keeps the window's picture between frames and draws again only where a frame changed it:
// the changed areas, the kept picture, and presents of only those areas where the window allows.
#include "backends/sdl/SdlCompositor.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "backends/sdl/PngFile.h"

namespace eng {
namespace {

// Window-sized pictures grow in steps of this many pixels and are kept at their largest: on
// some OpenGL drivers every target texture made and let go leaves memory behind, and a window
// being resized passes through a new size every frame.
constexpr int kSizeStep = 256;

int stepUp(int pixels) { return (pixels + kSizeStep - 1) / kSizeStep * kSizeStep; }

bool softwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlCompositor::SdlCompositor(SDL_Window* window, SDL_Renderer* renderer, SdlArt& art, SdlText& text, bool skipUnchanged)
    : window_(window),
      renderer_(renderer),
      painter_(renderer, art, text, softwareRenderer(renderer)),
      skipUnchanged_(skipUnchanged),
      retained_(painter_.software()) {
#ifdef __EMSCRIPTEN__
    // A page whose canvas keeps its drawing buffer between frames keeps the picture as the
    // software renderer's window does: no canvas texture to copy from on every frame.
    if (EM_ASM_INT({
            var c = GL.currentContext;
            return c && c.GLctx.getContextAttributes().preserveDrawingBuffer ? 1 : 0;
        }))
        retained_ = true;
#endif
}

SdlCompositor::~SdlCompositor() {
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (base_) SDL_DestroyTexture(base_);
}

bool SdlCompositor::keepCanvas() {
    if (retained_) return true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != outW_ || h != outH_) {
        outW_ = w;
        outH_ = h;
        sameSizeFrames_ = 0;
    } else if (sameSizeFrames_ < kSettledFrames) {
        ++sameSizeFrames_;
    }
    const bool fits = canvas_ && w <= canvasW_ && h <= canvasH_;
    // A window being resized passes through a new size every frame: a larger canvas is made
    // only once its size has lasted, and until then frames go straight to the window, whole.
    if (!fits && !canvasFailed_ && w > 0 && h > 0 && (!canvas_ || sameSizeFrames_ >= kSettledFrames) &&
        SDL_RenderTargetSupported(renderer_)) {
        const int cw = stepUp(std::max(w, canvasW_)), ch = stepUp(std::max(h, canvasH_));
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch);
        canvasFailed_ = canvas_ == nullptr;
        // Copied pixel for pixel: nearest sampling gives the same pixels as filtering, for less
        // work on a renderer that shades in software.
        if (canvas_) SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
        canvasW_ = canvas_ ? cw : 0;
        canvasH_ = canvas_ ? ch : 0;
        canvasHolds_ = false;  // a new canvas holds nothing yet
    }
    onCanvas_ = canvas_ && w <= canvasW_ && h <= canvasH_;
    return onCanvas_ && canvasHolds_;
}

bool SdlCompositor::mustDrawWhole(const DrawList& list, const std::array<int, 6>& area, bool redraw) {
    return !skipUnchanged_ || redraw || area != lastArea_ || !havePresented_ ||
           !SdlChangedAreas::sameCamera(list, changes_.shown());
}

SdlCompositor::Shown SdlCompositor::show(const DrawList& list, const SdlViewport& place, bool redraw, bool idle) {
    gameArea_ = {place.x(), place.y(), place.width(), place.height()};
    painter_.setGameArea(gameArea_);
    const std::array<int, 6> area{place.x(),      place.y(),          place.width(),
                                  place.height(), place.drawable().x, place.drawable().y};
    // The picture is kept between frames (in the window on the software renderer, else in a
    // canvas texture), and only the parts that changed are drawn again: a screen where only the
    // drifting decorations move costs the decorations, not the screen.
    const bool kept = keepCanvas();
    bool whole = mustDrawWhole(list, area, redraw);
    Shown shown;
    if (!whole) whole = !changes_.changedAreas(list, painter_.view(list), painter_, idle, areas_, shown.ambientOnly);
    // Without the last frame's picture to draw over (a window size not settled yet), a frame
    // that changed is drawn whole; one that did not is still left as it was.
    if (!whole && !areas_.empty() && !kept) whole = true;
    if (!skipUnchanged_) shown.ambientOnly = false;
    const DrawList& drawn = whole ? list : changes_.withHeld(list);
    if (!whole && areas_.empty()) {
        // Nothing on the screen changed (what did is off it, too faint to see, or less than a
        // pixel).
        leaveAsItWas(drawn);
        return shown;
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point t0 = Clock::now();
    draw(drawn, whole);
    Clock::time_point t1 = Clock::now();
    present(whole);
    times_ = {std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(Clock::now() - t1).count()};
    painter_.setFrame(++rendered_);
    if (!whole) ++partial_;
    // Kept so that a screenshot taken after the frame, or after frames that left it as it
    // was, shows exactly this picture.
    changes_.countAges(drawn);
    changes_.keepShown(drawn);
    lastArea_ = area;
    havePresented_ = true;
    shown.drawn = true;
    return shown;
}

void SdlCompositor::leaveAsItWas(const DrawList& drawn) {
    ++skipped_;
    changes_.countAges(drawn);
    if (!changes_.sameAsShown(drawn)) changes_.keepShown(drawn);
}

void SdlCompositor::draw(const DrawList& drawn, bool whole) {
    if (onCanvas_) SDL_SetRenderTarget(renderer_, canvas_);
    if (whole) {
        changes_.dropBase();
        painter_.render(drawn, {.from = SdlChangedAreas::wholeCover(drawn, painter_.view(drawn), painter_)});
    } else {
        drawChanged(drawn);
    }
    if (painter_.software() && rendered_ % 60 == 0) painter_.keepScaledCopies(drawn);
    canvasHolds_ = onCanvas_;
    if (onCanvas_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        const SDL_Rect shown{0, 0, outW_, outH_};
        SDL_RenderCopy(renderer_, canvas_, &shown, nullptr);
    }
    // The renderer queues its work; carrying it out here keeps the two times apart.
    SDL_RenderFlush(renderer_);
}

void SdlCompositor::drawChanged(const DrawList& drawn) {
    changes_.findCovers(drawn, painter_.view(drawn), painter_);
    keepBase(drawn);
    const SdlView v = painter_.view(drawn);
    reach_.resize(drawn.items.size());
    for (std::size_t k = 0; k < drawn.items.size(); ++k) reach_[k] = painter_.reach(drawn.items[k], v);
    for (const SDL_Rect& r : areas_)
        for (const SdlChangedAreas::Piece& piece : changes_.pieces(r))
            painter_.render(
                drawn,
                {.area = &piece.rect, .from = piece.from, .base = piece.onBase ? base_ : nullptr, .reaches = &reach_});
    reach_.clear();
}

void SdlCompositor::keepBase(const DrawList& list) {
    // An area the base's cover hides starts as a copy of the base, and only what lies above it
    // is drawn.
    if (changes_.followBase(list)) return;
    const std::optional<SdlChangedAreas::Base> base = changes_.newBase(list);
    if (base && composeBase(list, *base)) changes_.keepBase(list, *base);
}

bool SdlCompositor::composeBase(const DrawList& list, const SdlChangedAreas::Base& base) {
    const SdlView v = painter_.view(list);
    // Kept at its largest and grown in steps, as the canvas is: a game area that changes size
    // draws into the part of it that it covers.
    if (base_ && (baseW_ < v.vp.w || baseH_ < v.vp.h)) {
        SDL_DestroyTexture(base_);
        base_ = nullptr;
    }
    if (!base_) {
        Uint32 format = drawsIntoWindow() ? SDL_GetWindowPixelFormat(window_) : Uint32{SDL_PIXELFORMAT_ARGB8888};
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        const int w = stepUp(std::max(v.vp.w, baseW_)), h = stepUp(std::max(v.vp.h, baseH_));
        base_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!base_) return false;
        SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(base_, SDL_ScaleModeNearest);
        baseW_ = w;
        baseH_ = h;
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, base_) != 0) return false;
    painter_.setIntoBase(true);
    painter_.render(list, {.area = &base.rect, .from = base.from, .to = base.to});
    painter_.setIntoBase(false);
    SDL_SetRenderTarget(renderer_, target);
    return true;
}

void SdlCompositor::present(bool whole) {
    if (!drawsIntoWindow() || whole) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // Only the areas drawn again go to the display, not the whole window.
    presented_.clear();
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ww, &wh);
    const SDL_Rect window{0, 0, ww, wh};
    for (const SDL_Rect& r : areas_) {
        SDL_Rect at{r.x + gameArea_.x, r.y + gameArea_.y, r.w, r.h};
        if (SDL_IntersectRect(&at, &window, &at)) presented_.push_back(at);
    }
    if (!presented_.empty())
        SDL_UpdateWindowSurfaceRects(window_, presented_.data(), static_cast<int>(presented_.size()));
}

bool SdlCompositor::shownPicture(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    if (!havePresented_ || (!canvasHolds_ && !retained_)) return false;
    // The window's size: the canvas may be larger than the window.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (!retained_) SDL_SetRenderTarget(renderer_, canvas_);
    SDL_RenderSetViewport(renderer_, nullptr);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const SDL_Rect shown{0, 0, width, height};
    bool ok = width > 0 && height > 0 &&
              SDL_RenderReadPixels(renderer_, &shown, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) == 0;
    if (!retained_) SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

bool SdlCompositor::screenshot(const std::string& path, const SdlViewport& place) {
    if (!havePresented_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    painter_.setGameArea({place.x(), place.y(), place.width(), place.height()});
    SDL_Texture* target = nullptr;
    if (SDL_RenderTargetSupported(renderer_))
        target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target) SDL_SetRenderTarget(renderer_, target);
    painter_.render(changes_.shown(), {});
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (target) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target);
    }
    if (ok) {
        // The picture is opaque whatever alpha the drawing left behind.
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
        std::string why;
        ok = PngFile::write(s, path, &why);
        if (!ok) std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(), why.c_str());
    }
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
