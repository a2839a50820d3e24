// The keyboard's focus among the shown controls: Tab and Shift+Tab go through them in reading
// order, the arrows to the nearest one that way, Enter presses the one that has it. A control
// can have the focus when a press at its centre would reach it (nothing lies over it: a panel
// over a screen keeps the focus to itself), and while a drop-down's list is open only its
// entries can. A ring around the focused control shows where it is, from the first key until
// a finger or the mouse comes down.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Dropdown;
class Selectable;
class UISystem;
struct DrawList;

class Focus {
public:
    explicit Focus(const UISystem& ui) : ui_(ui) {}

    // The controls that can have the focus now, in reading order (rows from the top, each
    // from the left).
    std::vector<Selectable*> controls() const;
    // The focused control while it can still have the focus, else nullptr.
    Selectable* current() const;
    bool shown() const { return shown_ && current() != nullptr; }

    // Tab (back: Shift+Tab): the next control in reading order, round the ends; the first
    // (back: the last) when none has the focus. Answers the control, or nullptr when none is shown.
    Selectable* next(bool back);
    // An arrow: the nearest control whose centre lies that way (x right, y up); with none
    // focused, the first. Stays put when none lies that way.
    Selectable* step(Vec2 direction);
    // Enter: presses the focused control. A drop-down opens with the focus on its chosen
    // entry, and an entry chosen gives the focus back to its drop-down. False when none has it.
    bool press();
    // Escape over an open drop-down: the list closes and the drop-down keeps the focus.
    bool closeList();
    void focus(Selectable* control);
    // Hides the ring (a finger or the mouse came down); the focus stays where it was.
    void hide() { shown_ = false; }
    void clear();

    // The ring's two colours: the outer dark, the inner light, so that it shows on any ground.
    Color outer{0.08f, 0.09f, 0.2f, 1};
    Color inner{1, 1, 1, 1};
    // Adds the ring to a frame's list, above everything.
    void draw(DrawList& list) const;
    static constexpr int kRingOrder = 1'000'000;

    // The name a control answers to: its object's.
    static std::string nameOf(const Selectable& control);

private:
    const UISystem& ui_;
    Ref<Selectable> current_;
    Ref<Dropdown> openedBy_;
    bool shown_ = false;
};

}  // namespace eng
