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

    // Subscribes to the hub of its own scene object; onHide removes exactly those handlers.
    void onShow() override;
    void onHide() override;

    void OnSettings();
    void OffSettings();

    void remapRefs(const eng::CloneMap& m) override { settingsMenu.remap(m); }

private:
    void SetInitialReferences();
    eng::Ref<GameManager_master> gameManagerMaster;
};

}  // namespace tess
