// What a backend shows: each frame's draw list on its screen, and screenshots of it.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class Presenter {
public:
    virtual ~Presenter() = default;

    // The game area, in pixels.
    virtual Vec2i screenSize() const = 0;
    // Shows one frame; Backend::present has recorded it first.
    virtual void show(const DrawList& list) = 0;
    // False for a presenter that shows nothing: unless the frames are recorded, the engine is
    // spared building them.
    virtual bool showsFrames() const { return true; }
    // Writes the last frame shown as PNG; a presenter that does not draw answers false.
    virtual bool screenshot(const std::string& path) {
        (void)path;
        return false;
    }

    // For a host that lays things over the game (a web page pointing at a control): the
    // window's size in its own units, and where a point of the game area (pixels, origin
    // lower-left) lies in it (origin top-left).
    virtual Vec2i windowSize() const { return screenSize(); }
    virtual Vec2 toWindow(Vec2 screen) const { return {screen.x, static_cast<float>(screenSize().y) - screen.y}; }
    // One line on what draws the frames and at what size; empty when nothing draws.
    virtual std::string rendererFacts() const { return {}; }
    // Makes one more of the pictures ahead of their first use, for a host without threads to
    // make them on; false once none is left.
    virtual bool prepareNext() { return false; }
};

}  // namespace eng
