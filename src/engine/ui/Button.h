// A button: click actions that can be added and removed.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Cloneable<Button, Selectable> {
public:
    Event<> onClick;
    void click() override {
        if (interactable) onClick.raise();
    }
};

}  // namespace eng
