// Context handed to drawable components while the engine records a frame.
#pragma once

#include "engine/render/DrawList.h"

namespace eng {

struct DrawBuilder {
    DrawList& list;
    int canvasOrder = 0;
    bool inCanvas = false;
};

}  // namespace eng
