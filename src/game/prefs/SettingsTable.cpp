// The table of settings.
#include "game/prefs/SettingsTable.h"

#include <limits>

#include "engine/services/Languages.h"

namespace tess {

namespace {

using GameState = GameContext::GameState;
using K = SettingKind;

std::vector<std::string> languageEntries() {
    std::vector<std::string> out;
    for (const eng::Language* l : eng::Languages::entries()) out.emplace_back(l->shown);
    return out;
}

// The looks: 0 follows the system (where it says; else Light), 1 Light, 2 Dark, 3 High contrast.
std::vector<std::string> themeEntries() { return {"^theme_system", "^theme_light", "^theme_dark", "^theme_contrast"}; }

// A stored switch is one row here (key, off or on by default, true, its label key, its name and
// pictures) plus whatever reads Preferences::setting(key).
const SettingRow kRows[] = {
    {"hasMusic", K::Switch, 1, false, "^music", "Music", "icon_music_on", "icon_music_off", GameState::MUSIC},
    {"hasSound", K::Switch, 1, false, "^sound", "Sound", "icon_sound_on", "icon_sound_off", GameState::SOUND},
    // Still decorations and short praise; where the system asks for less motion, it is on.
    {"reducedMotion", K::Switch, 0, false, "^reduce_motion", "Motion", "icon_motion_still", "icon_motion",
     GameState::LOADING, nullptr, true},
    // Stored under "language" with "languageInit" beside it, as the preferences' own rule says.
    {"language", K::Choice, 0, true, "^language", "Language", {}, {}, GameState::LOADING, &languageEntries},
    {"theme", K::Choice, 0, false, "^theme", "Theme", {}, {}, GameState::LOADING, &themeEntries, true},
    {"music", K::Number, 1, true, {}},
    {"sounds", K::Number, 1, true, {}},
    // Stored since the first start; its switch sits under the language.
    {"vibrate", K::Switch, 0, true, "^vibrate", "Vibrate", "icon_vibrate_on", "icon_vibrate_off"},
    {"notifications", K::Number, 1, true, {}},
    {"score", K::Number, 0, true, {}},
};

}  // namespace

std::span<const SettingRow> SettingsTable::rows() { return kRows; }

const SettingRow* SettingsTable::find(std::string_view key) {
    for (const SettingRow& r : kRows)
        if (r.key == key) return &r;
    return nullptr;
}

bool SettingsTable::storedAsInt(const SettingRow& row) { return row.stored && row.kind != SettingKind::Choice; }

int SettingsTable::highest(const SettingRow& row) {
    if (row.kind == SettingKind::Switch) return 1;
    if (row.kind == SettingKind::Choice && row.entries) return static_cast<int>(row.entries().size()) - 1;
    return std::numeric_limits<int>::max();
}

}  // namespace tess
