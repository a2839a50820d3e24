// Draws a draw list's items into the SDL renderer: pictures, nine-slices, plain rectangles and
// texts, over the whole game area or only a part of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backends/sdl/SdlArt.h"
#include "backends/sdl/SdlFootprint.h"
#include "backends/sdl/SdlScaledCopies.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/SdlView.h"
#include "engine/render/DrawList.h"

#include <SDL_blendmode.h>
#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlPainter : public SdlFootprint {
public:
    // The art and the text are the window's, which outlive its painter. `software`: SDL's
    // software renderer, whose pictures are kept scaled to the size they are drawn at.
    SdlPainter(SDL_Renderer* renderer, SdlArt& art, SdlText& text, bool software);
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Where the game area lies in the window (a change of the window's size moves it).
    void setGameArea(const SDL_Rect& area);
    // The frame being drawn: the scaled copies count their uses by it.
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    // While set, the items are drawn into the base picture, which holds the game area alone
    // from its own top-left; what is scaled for it has settled and is kept at once.
    void setIntoBase(bool into) { intoBase_ = into; }
    SdlView view(const DrawList& list) const;

    // One drawing of `list`, or of a part of it.
    struct Pass {
        // In the game area's pixels: only it is drawn again, the rest of the picture kept
        // (none: the whole window is cleared and drawn).
        const SDL_Rect* area = nullptr;
        // The first item drawn, one that covers the whole area (what lies under it is hidden),
        // and the end.
        std::size_t from = 0, to = SIZE_MAX;
        // The area starts as this picture of the items under `from` (the base, see SdlCompositor).
        SDL_Texture* base = nullptr;
        // Every item's reach() in this view, worked out already (or none).
        const std::vector<SDL_Rect>* reaches = nullptr;
    };
    void render(const DrawList& list, const Pass& pass);
    // Marks the scaled copies the list would use as drawn in this frame, and lets go of those
    // not drawn lately (the copies of pictures still on the screen are kept whether they were
    // drawn again lately or not: the background under the board is drawn only where a
    // decoration passes). Draws nothing.
    void keepScaledCopies(const DrawList& list);
    bool software() const { return scaled_ != nullptr; }
    // Pictures kept scaled to a size they are drawn at (software renderer only).
    std::size_t scaledCopies() const { return scaled_ ? scaled_->made() : 0; }

    SDL_Rect reach(const DrawItem& item, const SdlView& v) override;
    // On either renderer.
    bool hides(const DrawItem& item, const SdlView& v, const SDL_Rect& r) override;
    bool body(const DrawItem& item, const SdlView& v, SDL_FRect& out) override;

private:
    // The picture of an item drawn at full alpha, unblended and whole; null for any other.
    const SdlArt::Texture* solidPicture(const DrawItem& item);
    // The background colour, unless the first picture hides all of the area.
    void fillBackground(const DrawList& list, const SdlView& v, const Pass& pass);
    void drawItem(const DrawItem& item, const SdlView& v);
    // A text item's texture and where it is drawn in its box `d`; null when it draws nothing.
    const SdlText::Rendered* placeText(const DrawItem& item, const SDL_FRect& d, float px, SDL_FRect& at);
    // Where a nine-slice is cut, in window pixels; false when it has no middle.
    static bool nineSliceCuts(const SdlArt::Texture& tex, const SDL_FRect& d, float (&xs)[4], float (&ys)[4]);
    // One function per kind of draw item; `d` is the item's rectangle in window pixels.
    void drawText(const DrawItem& item, const SDL_FRect& d, float pixels);
    // A sprite or a particle: its picture, or a plain rectangle when it has none.
    void drawSprite(const DrawItem& item, const SDL_FRect& d, int flip, const SdlArt::Texture* tex);
    void drawRect(const DrawItem& item, const SDL_FRect& d, float fill);
    void drawNineSlice(const SdlArt::Texture& tex, const SDL_FRect& d, float fill);
    // `opaque`: the source pixels have no transparent one (see SdlArt::Texture::opaque).
    void copy(const SdlArt::Texture& tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, bool opaque);
    // The software renderer's copy through a picture kept scaled with `tint` (0xRRGGBBAA, the
    // texture's modulation) baked in; false when there is none to draw with (yet).
    bool copyScaled(const SdlArt::Texture& tex, const SDL_Rect& src, const SDL_FRect& dst, std::uint32_t tint,
                    SDL_BlendMode mode);
    // The part `src` of a picture scaled to w x h with `tint` (0xRRGGBBAA) baked in, kept from
    // its second use on (software renderer); null while there is none.
    SDL_Texture* scaledCopy(const SdlArt::Texture& tex, const SDL_Rect& src, int w, int h, std::uint32_t tint);

    SDL_Renderer* renderer_;
    SdlArt& art_;
    SdlText& text_;
    std::unique_ptr<SdlScaledCopies> scaled_;
    SDL_Rect gameArea_{};
    std::uint64_t frame_ = 0;
    // The frame the game area last changed size in (none yet: it has not); scaled copies are
    // made only once a new size has lasted kSettledFrames.
    std::optional<std::uint64_t> resizedFrame_;
    static constexpr std::uint64_t kSettledFrames = 10;
    bool intoBase_ = false;
    bool touchOnly_ = false;          // render() only marks the scaled copies it would use
    const SDL_Rect* area_ = nullptr;  // the area being drawn again, while render() runs
};

}  // namespace eng
