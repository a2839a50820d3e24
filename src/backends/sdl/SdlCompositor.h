// Keeps the window's picture between frames and draws again only where a frame changed it:
// the changed areas, the kept picture, and presents of only those areas where the window allows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/SdlArt.h"
#include "backends/sdl/SdlChangedAreas.h"
#include "backends/sdl/SdlPainter.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/SdlViewport.h"
#include "engine/render/DrawList.h"

#include <SDL_rect.h>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlCompositor {
public:
    // Seconds the last drawn frame took: drawing it into the window's back buffer (the
    // renderer's queue carried out), and presenting it (the copy to the display server and any
    // wait for vertical sync).
    struct FrameTimes {
        double draw = 0, present = 0;
    };
    // What became of a frame: drawn and presented, or left as it was (nothing on the screen
    // changed); ambientOnly: every change was a drifting decoration's.
    struct Shown {
        bool drawn = false;
        bool ambientOnly = false;
    };

    // The window, its renderer, art and text outlive the compositor. skipUnchanged: a frame
    // that changes nothing on the screen is not drawn (else every frame is drawn whole).
    SdlCompositor(SDL_Window* window, SDL_Renderer* renderer, SdlArt& art, SdlText& text, bool skipUnchanged);
    ~SdlCompositor();
    SdlCompositor(const SdlCompositor&) = delete;
    SdlCompositor& operator=(const SdlCompositor&) = delete;

    // Draws `list` in the game area `place` (whole, or only where it changed) and presents it.
    // redraw: the window's picture may be gone; idle: the screen has been left alone a while.
    Shown show(const DrawList& list, const SdlViewport& place, bool redraw, bool idle);
    // The last frame drawn whole again from nothing, as a PNG.
    bool screenshot(const std::string& path, const SdlViewport& place);
    // The picture kept from the last frame, as RGBA bytes; false when there is none.
    bool shownPicture(std::vector<std::uint32_t>& pixels, int& width, int& height);

    std::uint64_t renderedFrames() const { return rendered_; }
    std::uint64_t skippedFrames() const { return skipped_; }
    std::uint64_t partialFrames() const { return partial_; }
    const FrameTimes& lastFrameTimes() const { return times_; }
    const SdlPainter& painter() const { return painter_; }

private:
    // Whether the picture of the last frame is still there to draw over.
    bool keepCanvas();
    // Whether nothing of the last frame's picture can be kept for this one.
    bool mustDrawWhole(const DrawList& list, const std::array<int, 6>& area, bool redraw);
    // A frame that changed nothing on the screen.
    void leaveAsItWas(const DrawList& drawn);
    void draw(const DrawList& drawn, bool whole);
    void drawChanged(const DrawList& drawn);
    // Keeps the base picture (see SdlChangedAreas::Base) up to date for the frame being drawn.
    void keepBase(const DrawList& list);
    bool composeBase(const DrawList& list, const SdlChangedAreas::Base& base);
    void present(bool whole);
    // The picture is the window's own surface (SDL's software renderer): a part of it can be
    // presented alone, and a copy in its format is a plain copy of rows.
    bool drawsIntoWindow() const { return retained_ && painter_.software(); }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlPainter painter_;
    SdlChangedAreas changes_;
    bool skipUnchanged_;
    // The software renderer draws into the window's own pixels, which stay between frames (as
    // a web page's canvas does when it keeps its drawing buffer); other renderers draw into a
    // canvas texture that is copied to the window.
    bool retained_ = false;
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;  // may be larger than the window (see keepCanvas)
    bool canvasFailed_ = false;
    bool onCanvas_ = false;     // the frame being drawn goes to the canvas
    bool canvasHolds_ = false;  // the canvas holds the last frame drawn
    // The window's size in pixels, and for how many frames it has been that (up to
    // kSettledFrames): a larger canvas waits until a new size has lasted that long.
    int outW_ = 0, outH_ = 0;
    int sameSizeFrames_ = 0;
    static constexpr int kSettledFrames = 10;
    // The base picture, at least the size of the game area.
    SDL_Texture* base_ = nullptr;
    int baseW_ = 0, baseH_ = 0;
    SDL_Rect gameArea_{};
    std::vector<SDL_Rect> areas_;
    std::vector<SDL_Rect> presented_;  // the same areas in window pixels
    std::vector<SDL_Rect> reach_;      // every item's reach in the frame being drawn
    // The game area and drawable size the last frame was drawn for.
    std::array<int, 6> lastArea_{};
    bool havePresented_ = false;
    std::uint64_t rendered_ = 0, skipped_ = 0, partial_ = 0;
    FrameTimes times_;
};

}  // namespace eng
