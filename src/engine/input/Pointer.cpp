// Folds the backend's pointer events of one frame into down / held / up.
#include "engine/input/Pointer.h"

namespace eng {

// Down and up can both be set after one call, with the pointer no longer held, when a press and
// its release arrive in the same frame.
void Pointer::update(const FrameInput& input) {
    down_ = up_ = cancelled_ = false;
    for (const PointerEvent& e : input.pointer) {
        position_ = e.position;
        switch (e.type) {
            case PointerEvent::Type::Down:
                if (!held_) down_ = true;
                held_ = true;
                break;
            case PointerEvent::Type::Up:
                if (held_) up_ = true;
                held_ = false;
                break;
            case PointerEvent::Type::Move: break;
        }
    }
    back_ = input.back;
    // Comes last, since cancel() must also wipe the presses, releases and back key gathered above.
    if (input.pointerLost) cancel();
}

void Pointer::cancel() {
    down_ = up_ = back_ = false;
    if (held_) cancelled_ = true;
    held_ = false;
}

}  // namespace eng
