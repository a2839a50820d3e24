// The preferences component: the integer settings, the language and the saved record in the store.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/prefs/JsonPrefs.h"

namespace eng {
class PreferenceStore;
}

namespace tess {

class GameContext;

class Preferences : public eng::Cloneable<Preferences> {
public:
    // The store's password and salt, from the build settings; never logged.
    static std::string uuu, ppp;

    eng::Ref<GameContext> SingletonInstance;
    // The stored integer settings (SettingsTable), kept in the order the keys were added, which
    // is the order they are written back.
    std::vector<std::pair<std::string, int>> settingValues;
    std::string language = "EN";
    int languageInit = 0;
    JsonPrefs jsonPrefs;

    // Runs when the base scene starts: opens the store and loads everything (writing defaults).
    void onStart() override;

    // Start-up load on its own, for callers that need it before onStart (idempotent per run).
    void load();
    bool loaded() const { return loaded_; }

    int getNotifications();
    void SetValueForLater(const std::string& key, int value);
    // A stored setting's value (SettingsTable): as loaded or last set, else the table's default.
    int setting(const std::string& key) const;
    // Sets a stored setting and writes it to the store at once, as a change of language is; the
    // rest of the record waits for the next saveValues().
    void storeSetting(const std::string& key, int value);
    void SetValueFOrLanguage(const std::string& language);
    void saveValues();
    // Whether the last saveValues() reached the disk (true before any).
    bool saved() const { return saved_; }

    // The store this component uses: the engine's services, or nullptr when there are none.
    static eng::PreferenceStore* store();
    // The file of the game's own additions (SettingsTable rows marked `addition`), likewise.
    static eng::PreferenceStore* additions();

private:
    bool loaded_ = false;
    bool saved_ = true;
};

}  // namespace tess
