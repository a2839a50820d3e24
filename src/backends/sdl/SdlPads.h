// The window's game pads through SDL's game controller layer: every pad plugged in is opened
// (at the start and whenever one comes), its buttons become the frames' pad presses, and the
// left stick, pushed past a dead zone, a press of the d-pad's direction.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/backend/InputService.h"

union SDL_Event;
struct _SDL_GameController;

namespace eng {

class SdlPads {
public:
    // Marks the button events that injectPad pushes: a virtual pad that is always connected.
    static constexpr std::int32_t kVirtualPad = 0x7E55B;

    SdlPads();
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Takes in a pad's event (plugged, unplugged, a button, a stick); answers false for others.
    bool handle(const SDL_Event& e, std::vector<PadButton>& out);
    // A button of the virtual pad, through SDL's event queue as a real pad's button comes.
    void press(PadButton button);
    int connected() const { return static_cast<int>(open_.size()); }

private:
    void open(int deviceIndex);
    void close(std::int32_t instance);
    void stick(std::int32_t instance, int axis, int value, std::vector<PadButton>& out);

    bool started_ = false;
    std::map<std::int32_t, _SDL_GameController*> open_;
    // Where each pad's left stick stands: -1, 0 or 1 on each axis.
    std::map<std::int32_t, std::pair<int, int>> sticks_;
};

}  // namespace eng
