// Settings by name for scripts: read from and written through the same paths as the panel's controls.
#include "app/ScriptSettings.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/ScriptArgs.h"
#include "engine/services/Languages.h"
#include "game/flow/GameManager_master.h"
#include "game/flow/LanguageService.h"
#include "game/prefs/Preferences.h"
#include "game/prefs/SettingsTable.h"

namespace tess {

namespace {

// The stored theme's values, by the names scripts use.
constexpr std::array<const char*, 4> kThemeNames{"system", "light", "dark", "contrast"};

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool shown(const SettingRow& row) { return !row.label.empty() && row.kind != SettingKind::Number; }

std::string valueOf(const SettingRow& row, const GameContext& app) {
    if (row.flag == GameContext::GameState::MUSIC) return app.hasMusic ? "1" : "0";
    if (row.flag == GameContext::GameState::SOUND) return app.hasSound ? "1" : "0";
    const Preferences* p = app.preferences.get();
    if (row.key == "language") return p ? p->language : "EN";
    const int v = p ? p->setting(std::string(row.key)) : row.fallback;
    if (row.key == "theme") return kThemeNames[static_cast<std::size_t>(std::clamp(v, 0, 3))];
    return std::to_string(v);
}

// The number a value names for a row, or -1.
int numberFor(const SettingRow& row, const std::string& value) {
    if (row.key == "theme")
        for (std::size_t i = 0; i < kThemeNames.size(); ++i)
            if (value == kThemeNames[i]) return static_cast<int>(i);
    if (value == "0" || value == "1") return row.kind == SettingKind::Switch ? value[0] - '0' : -1;
    return -1;
}

}  // namespace

std::vector<std::string> ScriptSettings::lines() {
    std::vector<std::string> out;
    const GameContext* app = GameContext::instance.get();
    if (!app) return out;
    for (const SettingRow& row : SettingsTable::rows())
        if (shown(row)) out.push_back(lower(row.name) + ' ' + valueOf(row, *app));
    return out;
}

std::string ScriptSettings::set(const std::string& name, const std::string& value) {
    GameContext* app = GameContext::instance.get();
    if (!app || !app->preferences) return "the game has not started yet";
    const auto rows = SettingsTable::rows();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const SettingRow& r) { return shown(r) && lower(r.name) == name; });
    if (it == rows.end()) return "no setting named " + ScriptArgs::excerpt(name) + " (settings lists them)";
    const SettingRow& row = *it;
    if (row.key == "language") {
        for (const eng::Language* l : eng::Languages::entries())
            if (value == l->storeValue) {
                LanguageService::SetLanguage(l->code);
                return {};
            }
        return "no language " + ScriptArgs::excerpt(value);
    }
    const int n = numberFor(row, value);
    if (n < 0) return name + " cannot be " + ScriptArgs::excerpt(value);
    if (row.flag == GameContext::GameState::MUSIC || row.flag == GameContext::GameState::SOUND) {
        const bool on = row.flag == GameContext::GameState::MUSIC ? app->hasMusic : app->hasSound;
        GameManager_master* hub = app->master.get();
        if (!hub) return "the game has not started yet";
        if (on != (n == 1)) {
            if (row.flag == GameContext::GameState::MUSIC)
                hub->CallToggleMusic();
            else
                hub->CallToggleSound();
        }
        return {};
    }
    app->preferences->storeSetting(std::string(row.key), n);
    return {};
}

}  // namespace tess
