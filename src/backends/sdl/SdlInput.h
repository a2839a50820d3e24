// The window's input: the left mouse button or one finger as the pointer, the back key, the
// keys the game plays by, and game pads.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "backends/sdl/SdlPads.h"
#include "backends/sdl/SdlViewport.h"
#include "engine/backend/InputService.h"
#include "engine/input/PointerQueue.h"

union SDL_Event;

namespace eng {

class SdlInput final : public InputService {
public:
    // `viewport` is the window's game area, and `pump` takes in the window's waiting events
    // (handing this input the pointer's and the keys'); both are the backend's that owns this
    // input too.
    SdlInput(const SdlViewport& viewport, std::function<void()> pump)
        : viewport_(viewport), pump_(std::move(pump)) {}

    // The window injected events are pushed to.
    void setWindow(std::uint32_t windowId) { windowId_ = windowId; }
    // Takes in one event of the pointer or of the keys; others are left alone.
    void handle(const SDL_Event& e);
    // The window went away (lost the focus, hidden): a finger or button held now is let go
    // without a release, and what it did since the last frame is dropped with it.
    void loseFocus();
    void requestQuit() { quit_ = true; }
    // Whether something waits for the next frame (a rest between frames ends early for it).
    bool waiting() const { return !pending_.empty() || quit_ || back_ || !keys_.empty() || !pad_.empty(); }

    void gather(FrameInput& input) override;
    // Pushed as an SDL event, so that it goes the way a real click goes.
    void injectPointer(const PointerEvent& event) override;
    void injectBack() override { back_ = true; }
    // Pushed as SDL events too: a key as a key press, a button as the virtual pad's.
    void injectKey(const KeyPress& key) override;
    void injectPad(PadButton button) override { pads_.press(button); }
    int padsConnected() const { return pads_.connected(); }

private:
    void mouseButton(const SDL_Event& e);
    void mouseMotion(const SDL_Event& e);
    void finger(const SDL_Event& e);
    void key(const SDL_Event& e);
    Vec2 mousePosition(int x, int y, bool injected);

    const SdlViewport& viewport_;
    std::function<void()> pump_;
    std::uint32_t windowId_ = 0;
    PointerQueue pending_{true};
    // The left button, or the one finger being followed.
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    std::int64_t finger_ = 0;
    // Exact positions of injected events, whose SDL events carry only whole window units.
    std::deque<Vec2> injected_;
    SdlPads pads_;
    std::vector<KeyPress> keys_;
    std::vector<PadButton> pad_;
    bool quit_ = false;
    bool back_ = false;
    bool pointerLost_ = false;
};

}  // namespace eng
