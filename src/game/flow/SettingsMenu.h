// The settings panel: shown and hidden on the hub's settings events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tess {

class GameManager_master;

class SettingsMenu : public eng::Cloneable<SettingsMenu> {
public:
    eng::Ref<eng::GameObject> settingsMenu;  // set in the scene

    // Listens to the hub of its own scene object while shown.
    void onShow() override;

    void OnSettings();
    void OffSettings();

    void remapRefs(const eng::CloneMap& m) override { settingsMenu.remap(m); }

private:
    void SetInitialReferences();
    eng::Ref<GameManager_master> gameManagerMaster;
};

}  // namespace tess
