// The table of settings.
#include "game/prefs/SettingsTable.h"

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

// A stored switch is one row here (key, off or on by default, true, its label key, its name and
// pictures) plus whatever reads Preferences::setting(key).
const SettingRow kRows[] = {
    {"hasMusic", K::Switch, 1, false, "^music", "Music", "icon_music_on", "icon_music_off", GameState::MUSIC},
    {"hasSound", K::Switch, 1, false, "^sound", "Sound", "icon_sound_on", "icon_sound_off", GameState::SOUND},
    // Stored under "language" with "languageInit" beside it, as the preferences' own rule says.
    {"language", K::Choice, 0, true, "^language", "Language", {}, {}, GameState::LOADING, &languageEntries},
    {"music", K::Number, 1, true, {}},
    {"sounds", K::Number, 1, true, {}},
    {"vibrate", K::Number, 0, true, {}},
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

}  // namespace tess
