// Shows the home, game or score canvas as the game moves between its screens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tess {

class GameManager_master;

class CanvasPicker : public eng::Cloneable<CanvasPicker> {
public:
    eng::Ref<eng::GameObject> homeCanvas, GameCanvas, ScoreCanvas;  // set in the scene

    // Listens to the hub of its own scene object while shown.
    void onShow() override;
    // Runs when the base scene starts: the home screen comes first.
    void onStart() override;

    void PlayLevel();
    void QuitLevel();
    void EndOfLevel();
    void ReloadLevelFromScore();

    void remapRefs(const eng::CloneMap& m) override {
        homeCanvas.remap(m);
        GameCanvas.remap(m);
        ScoreCanvas.remap(m);
    }

private:
    void SetInitialReferences();
    eng::Ref<GameManager_master> gameManagerMaster;
};

}  // namespace tess
