// What the player does, as a backend hands it to each frame: the pointer and the keys.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    Vec2 position;  // screen pixels, origin at the lower-left corner
};

// What the machine reported since the last frame.
struct FrameInput {
    std::vector<PointerEvent> pointer;
    bool quit = false;
    bool back = false;  // Escape, or a phone's back key
    // The window lost the focus or was hidden: a finger or button held now is let go without
    // a release, so nothing it was dragging is dropped.
    bool pointerLost = false;
};

class InputService {
public:
    virtual ~InputService() = default;
    // Called once at the start of every frame: hands the frame what happened since the last
    // one (PointerQueue says how presses and releases are spread over frames).
    virtual void gather(FrameInput& input) = 0;
    // A pointer event fed through the service's own path (the script runner, a page's tests):
    // it arrives in a later frame like a real press, move or release.
    virtual void injectPointer(const PointerEvent& event) = 0;
    // The back key through the same path (a page's back gesture), for the next frame.
    virtual void injectBack() = 0;
};

}  // namespace eng
