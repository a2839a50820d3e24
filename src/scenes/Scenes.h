// The scene builders of the game, registered by path.
#pragma once

#include "engine/core/SceneManager.h"
#include "game/flow/SceneNames.h"

namespace tess::scenes {

void buildStartupScene(eng::Scene& scene);
void buildBaseScene(eng::Scene& scene);
void buildGameScene(eng::Scene& scene);
void buildScoreScene(eng::Scene& scene);

// Registers the four builders; the application then loads kStartupScene.path.
void registerScenes(eng::SceneManager& scenes);

}  // namespace tess::scenes
