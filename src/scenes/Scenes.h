// The scene builders of the game, registered by path.
#pragma once

#include "engine/core/SceneManager.h"

namespace tess::scenes {

inline constexpr const char* kStartupPath = "Scenes/Startup";
inline constexpr const char* kBasePath = "Scenes/Base";
inline constexpr const char* kGamePath = "Scenes/GameScene";
inline constexpr const char* kScorePath = "Scenes/Score";

void buildStartupScene(eng::Scene& scene);
void buildBaseScene(eng::Scene& scene);
void buildGameScene(eng::Scene& scene);
void buildScoreScene(eng::Scene& scene);

// Registers the four builders; the application then loads kStartupPath.
void registerScenes(eng::SceneManager& scenes);

}  // namespace tess::scenes
