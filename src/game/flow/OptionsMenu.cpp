// Play again from the score screen, with no score canvas to hide.
#include "game/flow/OptionsMenu.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManager_master.h"

namespace tess {

void OptionsMenu::SetInitialReferences() { gameManagerMaster = gameObject().getComponent<GameManager_master>(); }

void OptionsMenu::onShow() { SetInitialReferences(); }

void OptionsMenu::PlayFromScore() {
    if (GameManager_master* hub = gameManagerMaster.get()) hub->ReloadLevelFromScore(nullptr);
}

}  // namespace tess
