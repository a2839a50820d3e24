// What the compositor asks of the painter about an item's pixels, so that it can work out the
// changed areas without a window (its tests answer with plain rectangles).
#pragma once

#include "backends/sdl/SdlView.h"
#include "engine/render/DrawList.h"

#include <SDL_rect.h>

namespace eng {

class SdlFootprint {
public:
    // Items fainter than this are not drawn: blended or added, they would move no pixel by more
    // than 3 levels of 255. The board keeps its idle tiles at alpha 0.01, over a hundred of them,
    // which cost the software renderer more than everything else on the board.
    static constexpr float kInvisibleAlpha = 3.5f / 255;

    virtual ~SdlFootprint() = default;
    // Every pixel an item may touch, in the game area's pixels.
    virtual SDL_Rect reach(const DrawItem& item, const SdlView& v) = 0;
    // Whether `item` leaves no pixel of `r` (the game area's pixels) uncovered by opaque pixels.
    virtual bool hides(const DrawItem& item, const SdlView& v, const SDL_Rect& r) = 0;
    // The part of the game area `item` paints with opaque pixels only (a picture with no
    // transparent pixel at full alpha, or the body of a nine-slice whose middle has none);
    // false when there is none.
    virtual bool body(const DrawItem& item, const SdlView& v, SDL_FRect& out) = 0;

protected:
    SdlFootprint() = default;
    SdlFootprint(const SdlFootprint&) = default;
    SdlFootprint& operator=(const SdlFootprint&) = default;
};

}  // namespace eng
