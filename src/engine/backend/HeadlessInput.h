// The headless backend's input: pointer events and keys put in by tests and the script runner.
#pragma once

#include "engine/backend/InputService.h"
#include "engine/input/PointerQueue.h"

namespace eng {

class HeadlessInput final : public InputService {
public:
    void gather(FrameInput& input) override;
    void injectPointer(const PointerEvent& event) override { queue_.push(event); }
    void injectBack() override { back_ = true; }
    void injectKey(const KeyPress& key) override { keys_.push_back(key); }
    void injectPad(PadButton button) override { pad_.push_back(button); }

    // The window loses the focus before the next frame: a held pointer is let go unreleased.
    void loseFocus() { lost_ = true; }
    void requestQuit() { quit_ = true; }

private:
    // Moves are handed over with the release after them: a script or a test that moves and
    // lets go steps a frame in between when it wants the move previewed.
    PointerQueue queue_{false};
    std::vector<KeyPress> keys_;
    std::vector<PadButton> pad_;
    bool back_ = false;
    bool lost_ = false;
    bool quit_ = false;
};

}  // namespace eng
