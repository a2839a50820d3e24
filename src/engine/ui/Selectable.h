// A control that takes clicks.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class Selectable : public Component {
public:
    bool interactable = true;
    virtual void click() = 0;
};

}  // namespace eng
