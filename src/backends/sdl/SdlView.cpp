// Where the camera's view lands in the game area, and where each draw item lands in it.
#include "backends/sdl/SdlView.h"

#include <SDL_render.h>

namespace eng {

SdlView SdlView::of(const DrawList& list, const SDL_Rect& area) {
    SdlView v;
    v.vp = area;
    const CameraView cam = list.hasCamera ? list.camera : CameraView{};
    const float viewH = 2 * cam.halfHeight, viewW = viewH * cam.aspect;
    v.left = cam.center.x - viewW / 2;
    v.top = cam.center.y + cam.halfHeight;
    v.sx = viewW > 0 ? static_cast<float>(v.vp.w) / viewW : 0;
    v.sy = viewH > 0 ? static_cast<float>(v.vp.h) / viewH : 0;
    v.height = static_cast<float>(v.vp.h);
    return v;
}

SDL_FRect SdlView::placed(const DrawItem& item, int& flip) const {
    SDL_FRect d;
    if (item.space == DrawSpace::World)
        d = {(item.rect.x - left) * sx, (top - (item.rect.y + item.rect.h)) * sy, item.rect.w * sx, item.rect.h * sy};
    else
        d = {item.rect.x, height - (item.rect.y + item.rect.h), item.rect.w, item.rect.h};
    flip = SDL_FLIP_NONE;
    if (d.w < 0) {
        d.x += d.w;
        d.w = -d.w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (d.h < 0) {
        d.y += d.h;
        d.h = -d.h;
        flip |= SDL_FLIP_VERTICAL;
    }
    return d;
}

float SdlView::textPixels(const DrawItem& item) const {
    // World texts give their size in sprite pixels, 100 to a world unit.
    return item.space == DrawSpace::World ? item.fontSize * sy / 100.0f : item.fontSize;
}

}  // namespace eng
