// The runtime the object model reports to.
#include "engine/core/Runtime.h"

#include <stdexcept>

namespace eng {

Runtime& Runtime::require() {
    if (!current_)
        throw std::logic_error("engine(): there is no engine; make an eng::Engine on a backend before using objects, "
                               "scenes, sounds or services");
    return *current_;
}

}  // namespace eng
