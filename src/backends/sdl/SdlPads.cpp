// Game pads: SDL's controller events to the frames' pad presses.
#include "backends/sdl/SdlPads.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "backends/sdl/QuietStderr.h"

namespace eng {
namespace {

// About a third of the stick's travel: a resting stick's drift stays under it.
constexpr int kPushed = 12000;
// It must come back under half of that before the next push counts.
constexpr int kReleased = 6000;

constexpr std::array<std::pair<SDL_GameControllerButton, PadButton>, 12> kButtons{{
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpRight},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
}};

// -1, 0 or 1, with the dead zone's hysteresis around the stick's last place.
int stickPlace(int value, int was) {
    if (value >= kPushed) return 1;
    if (value <= -kPushed) return -1;
    if (was != 0 && value * was > kReleased) return was;
    return 0;
}

}  // namespace

SdlPads::SdlPads() {
    QuietStderr quiet;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Pads plugged in before the start arrive as added events too.
}

SdlPads::~SdlPads() {
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (open_.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    open_[id] = pad;
}

void SdlPads::close(std::int32_t instance) {
    if (auto it = open_.find(instance); it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
    }
    sticks_.erase(instance);
}

void SdlPads::stick(std::int32_t instance, int axis, int value, std::vector<PadButton>& out) {
    auto& [x, y] = sticks_[instance];
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        const int now = stickPlace(value, x);
        if (now != x && now != 0) out.push_back(now > 0 ? PadButton::DpRight : PadButton::DpLeft);
        x = now;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y axis grows downwards.
        const int now = stickPlace(value, y);
        if (now != y && now != 0) out.push_back(now > 0 ? PadButton::DpDown : PadButton::DpUp);
        y = now;
    }
}

bool SdlPads::handle(const SDL_Event& e, std::vector<PadButton>& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
            for (const auto& [sdl, button] : kButtons)
                if (e.cbutton.button == sdl) out.push_back(button);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            stick(e.caxis.which, e.caxis.axis, e.caxis.value, out);
            return true;
        default: return false;
    }
}

void SdlPads::press(PadButton button) {
    for (const auto& [sdl, b] : kButtons) {
        if (b != button) continue;
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.which = kVirtualPad;
        e.cbutton.button = static_cast<Uint8>(sdl);
        e.cbutton.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }
}

}  // namespace eng
