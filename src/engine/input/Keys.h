// The keys and pad buttons pressed during this frame, in the order they came.
#pragma once

#include <vector>

#include "engine/backend/InputService.h"

namespace eng {

class Keys {
public:
    const std::vector<KeyPress>& pressed() const { return keys_; }
    const std::vector<PadButton>& padPressed() const { return pad_; }
    bool any() const { return !keys_.empty() || !pad_.empty(); }

    void update(const FrameInput& input) {
        keys_ = input.keys;
        pad_ = input.pad;
    }
    // This frame's presses are gone (the input is held back).
    void clear() {
        keys_.clear();
        pad_.clear();
    }

private:
    std::vector<KeyPress> keys_;
    std::vector<PadButton> pad_;
};

}  // namespace eng
