// Pointer events between frames, handed to the frames so that every press and every release
// gets a frame of its own, and clicks faster than the frames never pile up behind them.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/backend/InputService.h"

namespace eng {

class PointerQueue {
public:
    // previewRelease: a release also waits for a frame after the moves before it. The game
    // previews a drop while the pointer is held and places the block where the last preview
    // showed it, so where a finger lets go must be previewed first (a browser hands over a
    // finger's last move and its lift together).
    explicit PointerQueue(bool previewRelease) : previewRelease_(previewRelease) {}

    void push(const PointerEvent& event) { events_.push_back(event); }
    void clear() { events_.clear(); }
    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }

    // Appends this frame's events to `out`: everything up to the next press or release, and
    // that one (so that a quick tap still gives the game a frame with the pointer down). Of
    // what is left for the next frames, only the end of the gesture under way and the latest
    // gesture are kept: whole gestures between them came faster than frames could show them,
    // and kept, each would hold every later one back by two frames or more.
    void take(std::vector<PointerEvent>& out);

private:
    void dropStaleGestures();

    bool previewRelease_;
    std::deque<PointerEvent> events_;
};

}  // namespace eng
