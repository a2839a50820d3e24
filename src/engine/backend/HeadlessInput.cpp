// Hands each frame the events put in since the last one.
#include "engine/backend/HeadlessInput.h"

namespace eng {

void HeadlessInput::gather(FrameInput& input) {
    queue_.take(input.pointer);
    input.keys.swap(keys_);
    input.pad.swap(pad_);
    keys_.clear();
    pad_.clear();
    input.back = back_;
    input.quit = quit_;
    input.pointerLost = lost_;
    back_ = lost_ = false;
}

}  // namespace eng
