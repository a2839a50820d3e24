// The settings panel, built row by row from the settings table.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/prefs/SettingsTable.h"

namespace tess::scenes {

class SettingsPanel {
public:
    // Builds the "SettingsCanvas" root of `scene` with its "SettingsPanel", stored hidden: one
    // row for each row of `rows` that has a label, in order, in a panel as tall as they need,
    // and the close button. Switches kept for the run raise the hub's toggle events; stored
    // switches flip their store key (StoredSwitch).
    static SettingsPanel build(eng::Scene& scene, std::span<const SettingRow> rows);

    // What the settings menu shows and hides.
    eng::GameObject* root = nullptr;
    // The control built for a row's key: a switch's button object, a choice's drop-down object.
    eng::GameObject* control(std::string_view key) const;

private:
    std::vector<std::pair<std::string_view, eng::GameObject*>> controls_;
};

}  // namespace tess::scenes
