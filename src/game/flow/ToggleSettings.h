// The music and sound switches and their on/off pictures.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace tess {

class GameManager_master;

class ToggleSettings : public eng::Cloneable<ToggleSettings> {
public:
    // Set in the scene: the objects whose Image shows each switch, and the pictures
    // 0 music on, 1 music off, 2 sound on, 3 sound off.
    eng::Ref<eng::GameObject> musicImage, soundImage;
    std::array<const eng::Sprite*, 4> spritesToLoad{};

    // Listens to the hub of its own scene object while shown.
    void onShow() override;

    void ToggleMusic();
    void ToggleSound();

    void remapRefs(const eng::CloneMap& m) override {
        musicImage.remap(m);
        soundImage.remap(m);
    }

private:
    void SetInitialReferences();
    eng::Ref<GameManager_master> gameManagerMaster;
};

}  // namespace tess
