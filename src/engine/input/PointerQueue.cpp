// Spreads the pointer's presses and releases over frames, one per frame, with no backlog.
#include "engine/input/PointerQueue.h"

#include <algorithm>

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
    dropStaleGestures();
}

void PointerQueue::dropStaleGestures() {
    // A gesture starts at a press. Everything before the first press left ends the gesture
    // under way (its moves and its release); the last press starts the latest gesture.
    auto isPress = [](const PointerEvent& e) { return e.type == PointerEvent::Type::Down; };
    auto first = std::find_if(events_.begin(), events_.end(), isPress);
    if (first == events_.end()) return;
    auto last = std::find_if(events_.rbegin(), events_.rend(), isPress).base() - 1;
    events_.erase(first, last);
}

}  // namespace eng
