// Which parts of the screen a new frame changes, and from which item each part must be drawn
// again: bookkeeping over draw lists alone, with no window (the painter says where an item's
// pixels fall).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/SdlFootprint.h"
#include "backends/sdl/SdlView.h"
#include "engine/render/DrawList.h"

#include <SDL_rect.h>

namespace eng {

class SdlChangedAreas {
public:
    // An item that hides what is under it, and the game area's pixels it hides.
    struct Cover {
        std::size_t index;
        SDL_Rect rect;
    };
    // The base: the items [from, to) of a cover and what lies on it that has not changed for a
    // while, composed once into an opaque picture of the cover's rectangle.
    struct Base {
        std::size_t from = 0, to = 0;
        SDL_Rect rect{};
    };
    // A part of a changed area and how it is drawn again: from item `from` up, over the base
    // picture when `onBase` (then `from` is the base's end), else over what the item hides.
    struct Piece {
        SDL_Rect rect;
        std::size_t from;
        bool onBase;
    };
    // An item drawn the same this many frames in a row has settled, and may go into the base.
    static constexpr int kSettledFrames = 30;

    static bool sameCamera(const DrawList& a, const DrawList& b);
    // Everything that reaches the pixels is compared; the order fields and object names are
    // not, since the list is already in drawing order.
    static bool sameItem(const DrawItem& a, const DrawItem& b);

    // The list the screen shows (the last drawn, or left as it was because nothing changed).
    const DrawList& shown() const { return last_; }
    bool sameAsShown(const DrawList& list) const;
    void keepShown(const DrawList& list);
    // After a frame: how long each item has been drawn the same (call before keepShown).
    void countAges(const DrawList& list);

    // The areas where `list` differs from the shown one, in the game area's pixels; false when
    // drawing it whole costs less. `idle`: the screen has been left alone for a while, and the
    // drifting decorations move in steps of two pixels. onlyAmbient: every change is a
    // drifting decoration's.
    bool changedAreas(const DrawList& list, const SdlView& v, SdlFootprint& footprint, bool idle,
                      std::vector<SDL_Rect>& out, bool& onlyAmbient);
    // What the screen is to show after changedAreas(list): the list, with the decorations that
    // have not yet moved a whole pixel where they were drawn.
    const DrawList& withHeld(const DrawList& list);

    // The covers of `list`, lowest first.
    void findCovers(const DrawList& list, const SdlView& v, SdlFootprint& footprint);
    const std::vector<Cover>& covers() const { return covers_; }
    // The topmost item that hides the whole game area, or 0: a whole frame is drawn from it up.
    static std::size_t wholeCover(const DrawList& list, const SdlView& v, SdlFootprint& footprint);

    // Whether the base still holds `list`'s items (after findCovers(list)): the same items, at
    // their place or a few places on (an item put in or taken out under them), with their cover
    // where it was. It follows them; without them there is no base.
    bool followBase(const DrawList& list);
    // Where a new base would lie: on the topmost cover with settled items over it (none: no
    // cover has any).
    std::optional<Base> newBase(const DrawList& list) const;
    // The base picture of `base` was composed from `list`.
    void keepBase(const DrawList& list, const Base& base);
    void dropBase() { base_.reset(); }
    const std::optional<Base>& base() const { return base_; }

    // How to draw `area` again: each part of it from the topmost cover over it (found by
    // findCovers), the rest from the bottom.
    std::vector<Piece> pieces(const SDL_Rect& area) const;

private:
    struct Walk;
    bool sameAsShownItem(std::size_t shownIndex, const DrawItem& item) const;
    void addPieces(const SDL_Rect& area, std::size_t covers, std::vector<Piece>& out) const;

    // The list on the screen, and its sprites' names (in case a sprite is replaced at the same
    // address).
    DrawList last_;
    std::vector<std::string> lastSprites_;
    std::vector<int> ages_;  // frames each item of the last frame has been the same
    // Decorations left where they were drawn (the new list's index, the shown list's), and the
    // list the screen shows with them.
    std::vector<std::pair<std::size_t, std::size_t>> held_;
    DrawList withHeld_;
    std::vector<Cover> covers_;
    std::optional<Base> base_;
    std::vector<DrawItem> baseItems_;
    std::vector<std::string> baseSprites_;
};

}  // namespace eng
