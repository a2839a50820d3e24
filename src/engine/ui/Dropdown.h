// A drop-down: a list of options, an integer value, a value-changed notification. A click
// opens the list of options as buttons named "Item 0", "Item 1", ...; a click on one chooses it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

class Dropdown : public Cloneable<Dropdown, Selectable> {
public:
    std::vector<std::string> options;
    Event<int> onValueChanged;
    Ref<Text> captionText;  // shows the chosen option
    const Sprite* itemSprite = nullptr;
    Color itemColor{0.15f, 0.15f, 0.25f, 0.95f};
    // The backing behind the open list (the item sprite when none is given).
    const Sprite* listSprite = nullptr;
    Color listColor{0, 0, 0, 0.35f};
    Color itemTextColor = Color::white();
    // The entry chosen now (none: the entries' colour, lightened).
    std::optional<Color> chosenItemColor;
    float itemHeight = 110;  // canvas units
    float itemFontSize = 52;
    // Canvas units at the bottom of the screen that the list keeps clear of (a banner); a list
    // that would reach into them, or off the screen, opens upwards instead.
    float clearBelow = 0;

    int value() const { return value_; }
    // Clamps to the options; raises onValueChanged when the value changes.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    bool isOpen() const { return static_cast<bool>(list_); }
    // The open list of options, or nullptr. It is drawn and hit above every other control of
    // its canvas (kListOrder), so that what lies below the drop-down cannot take its clicks.
    GameObject* openList() const { return list_.get(); }
    static constexpr int kListOrder = 30000;
    // How many lists are open anywhere; while none is, the UI skips looking for them.
    static int openListCount() { return OpenMark::count; }
    void show();
    void hide();
    void click() override;

    void remapRefs(const CloneMap& m) override { captionText.remap(m); }
    void onHide() override { hide(); }
    Dropdown() { scopeDraws(); }
    void scopeChildDraw(const GameObject& child, DrawBuilder& out) const override;

private:
    // Counts this drop-down in while its list is open; a copy starts closed, and a drop-down
    // destroyed while open counts itself out.
    struct OpenMark {
        static inline int count = 0;
        bool on = false;
        OpenMark() = default;
        OpenMark(const OpenMark&) {}
        OpenMark& operator=(const OpenMark&) { return *this; }
        ~OpenMark() { set(false); }
        void set(bool open) {
            if (open != on) count += open ? 1 : -1;
            on = open;
        }
    };
    void refreshCaption();
    int value_ = 0;
    Ref<GameObject> list_;
    OpenMark openMark_;
};

}  // namespace eng
