// What the player does, as a backend hands it to each frame: the pointer, the keys and pads.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    Vec2 position;  // screen pixels, origin at the lower-left corner
};

// The keys the game plays by, whatever the keyboard's layout calls them.
enum class Key { One, Two, Three, Tab, Left, Right, Up, Down, Return, Space, Escape, Backspace, B, H };

struct KeyPress {
    Key key = Key::Return;
    bool shift = false;  // Shift held: Shift+Tab goes back
    bool operator==(const KeyPress&) const = default;
};

// A game pad's buttons by their place on a standard pad (the bottom face button is A). The
// left stick arrives as the d-pad's directions.
enum class PadButton { A, B, X, Y, Start, Back, DpUp, DpDown, DpLeft, DpRight, LeftShoulder, RightShoulder };

// The names scripts and tests use: "1", "tab", "return", ... and "a", "dpup", "leftshoulder", ...
// Answer false for a name that is none of them.
bool keyNamed(std::string_view name, Key& out);
bool padButtonNamed(std::string_view name, PadButton& out);
std::string_view nameOf(Key key);
std::string_view nameOf(PadButton button);

// What the machine reported since the last frame.
struct FrameInput {
    std::vector<PointerEvent> pointer;
    // Keys pressed (a held key's repeats included) and pad buttons pressed, in order.
    std::vector<KeyPress> keys;
    std::vector<PadButton> pad;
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
    // A key pressed and released, through the path a real key takes, for the next frame.
    virtual void injectKey(const KeyPress& key) = 0;
    // A button of a virtual pad pressed and released, as a connected pad's would be.
    virtual void injectPad(PadButton button) = 0;
};

}  // namespace eng
