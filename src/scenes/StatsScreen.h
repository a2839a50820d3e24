// The Statistics screen: the numbers, the chart of the last games and the month's calendar.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace tess::scenes {

// Builds the "StatsCanvas" root of `scene` with its "StatsPanel", stored hidden; StatsButton
// controls elsewhere open it and its StatsCloseButton closes it. Answers the panel's root.
eng::GameObject& buildStatsScreen(eng::Scene& scene);
// Makes `button` open the Statistics screen (the panel buildStatsScreen answered).
void opensStats(eng::Button& button, eng::GameObject& statsPanel);

}  // namespace tess::scenes
