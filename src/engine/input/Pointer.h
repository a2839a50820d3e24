// The primary pointer (first finger or left mouse button) as per-frame states.
#pragma once

#include <vector>

#include "engine/backend/InputService.h"
#include "engine/core/Math.h"

namespace eng {

class Pointer {
public:
    bool wentDown() const { return down_; }  // pressed during this frame
    bool isHeld() const { return held_; }    // pressed now (also in the frame it went down)
    bool wentUp() const { return up_; }      // released during this frame
    // Let go without a release during this frame (the window lost the focus, or a full-screen
    // card took the input): a drag ends where it began, and no control is clicked.
    bool cancelled() const { return cancelled_; }
    Vec2 position() const { return position_; }  // screen pixels, origin lower-left
    bool backPressed() const { return back_; }

    void update(const FrameInput& input);
    // A held pointer is let go as by update() with pointerLost; events of this frame are gone.
    void cancel();

private:
    bool down_ = false, held_ = false, up_ = false, back_ = false, cancelled_ = false;
    Vec2 position_;
};

}  // namespace eng
