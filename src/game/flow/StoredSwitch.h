// A switch of the settings panel whose value is kept in the store (a SettingsTable row).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace tess {

class StoredSwitch : public eng::Cloneable<StoredSwitch> {
public:
    // Set in the scene: the row's key, the object whose Image shows the switch, its pictures.
    std::string key;
    eng::Ref<eng::GameObject> icon;
    const eng::Sprite* onSprite = nullptr;
    const eng::Sprite* offSprite = nullptr;

    // Each time it is shown: listens to the button on its own object and pictures the stored
    // value, which may have changed while it was hidden.
    void onShow() override;
    // Turns the stored value over, writes it to the store at once and re-pictures the switch.
    void flip();
    bool on() const;

    void remapRefs(const eng::CloneMap& m) override { icon.remap(m); }

private:
    void picture();
};

}  // namespace tess
