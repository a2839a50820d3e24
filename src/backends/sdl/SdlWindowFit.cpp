// The first window on a display: 9:16, as large as fits, centred.
#include "backends/sdl/SdlWindowFit.h"

#include <algorithm>

namespace eng {

WindowPlace SdlWindowFit::first(WindowPlace usable) {
    const int roomW = std::max(1, usable.width), roomH = std::max(1, usable.height - kFrame);
    // Whole multiples of the usual size where the display holds them; else the largest 9:16
    // window under it.
    const int times = std::max(1, std::min(roomW / kWidth, roomH / kHeight));
    int h = std::min(roomH, kHeight * times);
    int w = h * 9 / 16;
    if (w > roomW) {
        w = roomW;
        h = w * 16 / 9;
    }
    WindowPlace p;
    p.width = std::max(1, w);
    p.height = std::max(1, h);
    p.x = usable.x + (usable.width - p.width) / 2;
    p.y = usable.y + kFrame / 2 + (usable.height - kFrame - p.height) / 2;
    return p;
}

bool SdlWindowFit::stillFits(const WindowPlace& kept, const WindowPlace& usable) {
    if (kept.width <= 0 || kept.height <= 0) return false;
    const int left = std::max(kept.x, usable.x), right = std::min(kept.x + kept.width, usable.x + usable.width);
    const int top = std::max(kept.y, usable.y), bottom = std::min(kept.y + kept.height, usable.y + usable.height);
    if (right <= left || bottom <= top) return false;
    const long long inside = static_cast<long long>(right - left) * (bottom - top);
    const bool topOnScreen = kept.y >= usable.y && kept.y < usable.y + usable.height;
    return topOnScreen && inside * 4 >= static_cast<long long>(kept.width) * kept.height;
}

}  // namespace eng
