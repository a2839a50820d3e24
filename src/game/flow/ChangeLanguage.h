// The language drop-down: shows the stored language and changes it when the player picks another.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
// Dropdown.h uses Ref<GameObject> without including GameObject.h.
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"

namespace tess {

class ChangeLanguage : public eng::Cloneable<ChangeLanguage> {
public:
    eng::Ref<eng::Dropdown> m_Dropdown;  // set in the scene: one entry per eng::Languages::entries()

    // Runs when its scene starts: listens to the drop-down for its whole life, then shows the
    // stored language.
    void onStart() override;

    int getValueFromPreferences();
    void DropdownValueChanged(eng::Dropdown* change);

    void remapRefs(const eng::CloneMap& m) override { m_Dropdown.remap(m); }

private:
    eng::Subscription valueChanged_;
};

}  // namespace tess
