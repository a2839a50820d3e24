// The menu panel: shown on the hub's menu event, hidden on menu off, quit and reload.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tess {

class GameManager_master;

class ToggleMenu : public eng::Cloneable<ToggleMenu> {
public:
    eng::Ref<eng::GameObject> menu;  // set in the scene; may be left unset

    // Listens to the hub of its own scene object while shown.
    void onShow() override;

    void MenuOn();
    void ToggleTheMenuOff();

    void remapRefs(const eng::CloneMap& m) override { menu.remap(m); }

private:
    void SetInitialReferences();
    eng::Ref<GameManager_master> gameManagerMaster;
};

}  // namespace tess
