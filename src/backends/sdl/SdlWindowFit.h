// The first window's size and place on a display: the largest 9:16 window that fits the
// display's usable area, centred, as a plain computation over the display's numbers.
#pragma once

namespace eng {

struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

class SdlWindowFit {
public:
    // The size a window has when nothing asks for another.
    static constexpr int kWidth = 540, kHeight = 960;
    // Room kept for the window's title bar and frame, which the usable area does not count.
    static constexpr int kFrame = 48;

    // The largest 9:16 window inside `usable` (the display's area less its panels, in window
    // units) once the frame has room: at most kWidth x kHeight, or a whole multiple of it on a
    // display that holds that twice over. Centred in `usable`.
    static WindowPlace first(WindowPlace usable);
    // Whether a remembered place still lies on a display: at least a quarter of it, and its
    // top edge (where the title bar is taken), inside `usable`.
    static bool stillFits(const WindowPlace& kept, const WindowPlace& usable);
};

}  // namespace eng
