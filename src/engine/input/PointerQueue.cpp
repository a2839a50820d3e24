// Spreads the pointer's presses and releases over frames, one per frame.
#include "engine/input/PointerQueue.h"

namespace eng {

void PointerQueue::take(std::vector<PointerEvent>& out) {
    bool moved = false;
    while (!events_.empty()) {
        const PointerEvent e = events_.front();
        if (previewRelease_ && e.type == PointerEvent::Type::Up && moved) break;
        events_.pop_front();
        out.push_back(e);
        if (e.type != PointerEvent::Type::Move) break;
        moved = true;
    }
}

}  // namespace eng
