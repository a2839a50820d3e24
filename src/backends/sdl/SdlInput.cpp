// The window's pointer and keys, from SDL's events to the frames' pointer events.
#include "backends/sdl/SdlInput.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <utility>

namespace eng {
namespace {

// Marks the mouse events that injectPointer pushes, so that their exact positions are used.
constexpr Uint32 kInjectedMouse = 0x7E55A;

using T = PointerEvent::Type;

// A phone's back key. Escape is a key of the game's own (it sends a lifted block home before
// it pauses), so it is not the back key.
bool isBackKey(const SDL_KeyboardEvent& key) {
    return !key.repeat && (key.keysym.sym == SDLK_AC_BACK || key.keysym.scancode == SDL_SCANCODE_AC_BACK);
}

constexpr std::array<std::pair<SDL_Keycode, Key>, 17> kKeys{{
    {SDLK_1, Key::One},
    {SDLK_KP_1, Key::One},
    {SDLK_2, Key::Two},
    {SDLK_KP_2, Key::Two},
    {SDLK_3, Key::Three},
    {SDLK_KP_3, Key::Three},
    {SDLK_TAB, Key::Tab},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},
    {SDLK_SPACE, Key::Space},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_h, Key::H},
}};

// Only moving the focus or a lifted block repeats while its key is held.
bool repeats(Key k) { return k == Key::Tab || k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }

}  // namespace

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN:
            if (isBackKey(e.key)) back_ = true;
            key(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouseButton(e); break;
        case SDL_MOUSEMOTION: mouseMotion(e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(e); break;
        default: pads_.handle(e, pad_); break;
    }
}

void SdlInput::key(const SDL_Event& e) {
    const SDL_Keysym& k = e.key.keysym;
    // Ctrl, Alt and the system key belong to the desktop's own shortcuts.
    if (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return;
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    if (k.sym == SDLK_b) {
        if (!e.key.repeat) keys_.push_back({Key::B, shift});
        return;
    }
    for (const auto& [sym, key] : kKeys)
        if (sym == k.sym && (!e.key.repeat || repeats(key))) keys_.push_back({key, shift});
}

void SdlInput::injectKey(const KeyPress& press) {
    SDL_Keycode sym = press.key == Key::B ? SDLK_b : SDLK_UNKNOWN;
    for (const auto& [s, key] : kKeys)
        if (key == press.key && sym == SDLK_UNKNOWN) sym = s;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = windowId_;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = static_cast<Uint16>(press.shift ? KMOD_LSHIFT : KMOD_NONE);
    if (SDL_PushEvent(&e) != 1) keys_.push_back(press);
}

Vec2 SdlInput::mousePosition(int x, int y, bool injected) {
    if (injected && !injected_.empty()) {
        Vec2 p = injected_.front();
        injected_.pop_front();
        return p;
    }
    return viewport_.fromWindow(static_cast<float>(x), static_cast<float>(y));
}

void SdlInput::mouseButton(const SDL_Event& e) {
    // A touch already arrives as finger events; SDL's copy of it as a mouse is dropped.
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    const bool injected = e.button.which == kInjectedMouse;
    const Vec2 p = mousePosition(e.button.x, e.button.y, injected);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (fingerDown_ || (mouseDown_ && !injected)) return;
        mouseDown_ = true;
        pending_.push({T::Down, p});
    } else {
        if (!mouseDown_ && !injected) return;
        mouseDown_ = false;
        pending_.push({T::Up, p});
    }
}

void SdlInput::mouseMotion(const SDL_Event& e) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    const bool injected = e.motion.which == kInjectedMouse;
    const Vec2 p = mousePosition(e.motion.x, e.motion.y, injected);
    // A script may move the pointer without pressing, as on the headless backend.
    if (mouseDown_ || injected) pending_.push({T::Move, p});
}

void SdlInput::finger(const SDL_Event& e) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    const Vec2 p = viewport_.fromNormalized(f.x, f.y);
    if (e.type == SDL_FINGERDOWN) {
        if (f.touchId == SDL_MOUSE_TOUCHID || fingerDown_ || mouseDown_) return;
        fingerDown_ = true;
        finger_ = f.fingerId;
        pending_.push({T::Down, p});
        return;
    }
    if (!fingerDown_ || f.fingerId != finger_) return;
    if (e.type == SDL_FINGERUP) fingerDown_ = false;
    pending_.push({e.type == SDL_FINGERUP ? T::Up : T::Move, p});
}

void SdlInput::loseFocus() {
    pointerLost_ = true;
    mouseDown_ = fingerDown_ = false;
    pending_.clear();
}

void SdlInput::gather(FrameInput& input) {
    pump_();
    pending_.take(input.pointer);
    input.quit = input.quit || quit_;
    input.back = input.back || back_;
    input.pointerLost = input.pointerLost || pointerLost_;
    input.keys.insert(input.keys.end(), keys_.begin(), keys_.end());
    input.pad.insert(input.pad.end(), pad_.begin(), pad_.end());
    keys_.clear();
    pad_.clear();
    back_ = pointerLost_ = false;
}

void SdlInput::injectPointer(const PointerEvent& event) {
    Vec2 w = viewport_.toWindow(event.position);
    SDL_Event e{};
    int x = static_cast<int>(std::lround(w.x)), y = static_cast<int>(std::lround(w.y));
    if (event.type == T::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId_;
        e.motion.which = kInjectedMouse;
        e.motion.state = mouseDown_ ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        bool down = event.type == T::Down;
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId_;
        e.button.which = kInjectedMouse;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    injected_.push_back(event.position);
    if (SDL_PushEvent(&e) != 1) {
        injected_.pop_back();
        pending_.push(event);
    }
}

}  // namespace eng
