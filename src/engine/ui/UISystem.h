// Finds the control under the pointer and delivers clicks (press and release on one control).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Focus.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class Pointer;
class Selectable;

class UISystem {
public:
    UISystem() = default;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The keyboard's focus among the shown controls.
    Focus& focus() { return focus_; }
    const Focus& focus() const { return focus_; }

    // True when the pointer is over a raycast target of a shown canvas, at the position
    // sampled this frame. Worked out on the first question in a frame, so that a frame in
    // which nobody asks (an idle screen) pays nothing for it.
    bool isPointerOverControl() const;
    // The topmost raycast target at a screen point, or nullptr.
    Graphic* graphicAt(Vec2 screen) const;
    // A shown control (button or drop-down) whose object has this name.
    Selectable* findShownControl(const std::string& name) const;
    // Every shown object with a graphic, in drawing order.
    std::vector<GameObject*> shownGraphics() const;

    // Engine internals.
    void registerCanvas(Canvas* c);
    void unregisterCanvas(Canvas* c);
    std::vector<Canvas*> canvases() const;  // shown, in drawing order
    void layout();
    void update(const Pointer& pointer);

private:
    std::vector<Ref<Canvas>> canvases_;
    Focus focus_{*this};
    Ref<Selectable> pressed_;
    Vec2 pointerAt_{};
    mutable bool overControl_ = false;
    mutable bool overKnown_ = false;
};

}  // namespace eng
