// Where the camera's view lands in the game area, and where each draw item lands in it.
#pragma once

#include "engine/render/DrawList.h"

#include <SDL_rect.h>

namespace eng {

// World units to window pixels, y down. Plain numbers: the compositor reasons with them without
// a window, the painter draws with them.
struct SdlView {
    SDL_Rect vp{};                            // the game area, in window pixels
    float left = 0, top = 0, sx = 0, sy = 0;  // world
    float height = 0;                         // screen: the game area's height in pixels

    // The view of `list`'s camera (a default one without) over `area`.
    static SdlView of(const DrawList& list, const SDL_Rect& area);
    // An item's rectangle in the game area's pixels, with a negative width or height turned
    // into a flip (SDL_RendererFlip bits).
    SDL_FRect placed(const DrawItem& item, int& flip) const;
    // The pixel size a text item is drawn at.
    float textPixels(const DrawItem& item) const;
};

}  // namespace eng
