// Loads and saves the integer settings, the language and the saved record through the preference store.
#include "game/prefs/Preferences.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/DataFile.h"
#include "engine/services/Services.h"
#include "game/context/GameContext.h"
#include "game/prefs/SettingsTable.h"

namespace tess {

std::string Preferences::uuu = TESSARINE_PREFS_PASSWORD;
std::string Preferences::ppp = TESSARINE_PREFS_SALT;

namespace {

const char* const kRecordKey = "prff";

// A record we cannot read is set aside under the first free key, so that a later fix (or the
// player's support request) still has the old progress; nothing is overwritten.
std::string keepAside(eng::PreferenceStore& store, const std::string& text) {
    for (int n = 1;; ++n) {
        std::string key = std::string(kRecordKey) + ".bad-" + std::to_string(n);
        if (!store.hasKey(key)) {
            store.setString(key, text);
            return key;
        }
    }
}

}  // namespace

eng::PreferenceStore* Preferences::store() {
    if (!eng::Engine::exists()) return nullptr;
    eng::Services* s = eng::engine().services();
    return s ? s->preferences.get() : nullptr;
}

eng::PreferenceStore* Preferences::additions() {
    if (!eng::Engine::exists()) return nullptr;
    eng::Services* s = eng::engine().services();
    return s ? s->additions.get() : nullptr;
}

namespace {
// An addition's value before the player chose one: less motion where the system asks for it.
int firstValue(const SettingRow& row) {
    if (row.key == "reducedMotion" && eng::Engine::exists())
        return eng::engine().backend().lookWishes().reducedMotion ? 1 : row.fallback;
    return row.fallback;
}
}  // namespace

void Preferences::onStart() {
    // A second copy of the base scene is destroying itself; it must not take over the store.
    if (gameObject().destroyed()) return;
    load();
}

void Preferences::load() {
    if (loaded_) return;
    loaded_ = true;

    SingletonInstance = GameContext::instance;
    if (auto* app = SingletonInstance.get()) app->preferences = this;

    settingValues.clear();
    eng::PreferenceStore* st = store();
    if (!st) {
        eng::engine().log().warning("Preferences: no preference store; progress will not be kept. Set the services "
                                    "before loading the base scene.");
        jsonPrefs = JsonPrefs{};
        for (const SettingRow& row : SettingsTable::rows())
            if (SettingsTable::storedAsInt(row)) settingValues.emplace_back(row.key, row.fallback);
        return;
    }
    st->open(uuu, ppp);
    // The same password and salt as the record: one build setting protects every file.
    if (eng::PreferenceStore* a = additions()) a->open(uuu, ppp);
    eng::engine().setReducedMotion(setting("reducedMotion") != 0);

    if (st->hasKey(kRecordKey)) {
        const std::string text = st->getString(kRecordKey);
        bool ok = false;
        jsonPrefs = JsonPrefs::fromJson(text, &ok);
        if (!ok) {
            const std::string aside = keepAside(*st, text);
            eng::DataFile::warn("Preferences: the saved record \"" + std::string(kRecordKey) +
                                        "\" is not valid JSON; kept it under \"" + aside +
                                        "\" and started a new record.");
            jsonPrefs = JsonPrefs{};
            st->setString(kRecordKey, jsonPrefs.toJson());
        }
        // The one value raised on load, in memory only: the store keeps its text until the next
        // save. Everything else is taken as read (a tool used while none was held reads -1).
        if (jsonPrefs.totalCoins < 0) jsonPrefs.totalCoins = 0;
    } else {
        jsonPrefs = JsonPrefs{};
        st->setString(kRecordKey, jsonPrefs.toJson());
    }

    // In the table's order, which is the order saveValues() writes them back in.
    for (const SettingRow& row : SettingsTable::rows()) {
        if (!SettingsTable::storedAsInt(row)) continue;
        const std::string key(row.key);
        int value = row.fallback;
        if (st->hasKey(key))
            value = st->getInt(key);
        else
            st->setInt(key, row.fallback);
        settingValues.emplace_back(key, value);
    }

    if (st->hasKey("language")) {
        language = st->getString("language");
        languageInit = st->getInt("languageInit");
    } else {
        st->setString("language", "EN");
        st->setInt("languageInit", 0);
        language = "EN";
    }

    st->commit();
}

int Preferences::getNotifications() {
    eng::PreferenceStore* st = store();
    if (st && st->hasKey("notifications")) return st->getInt("notifications");
    return 1;
}

void Preferences::SetValueForLater(const std::string& key, int value) {
    for (auto& entry : settingValues)
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    settingValues.emplace_back(key, value);
}

int Preferences::setting(const std::string& key) const {
    const SettingRow* row = SettingsTable::find(key);
    if (row && row->addition) {
        const eng::PreferenceStore* a = additions();
        const int first = firstValue(*row);
        const int v = a && a->hasKey(key) ? a->getInt(key, first) : first;
        // A value another version wrote, or a damaged file's, reads as the default.
        return v >= 0 && v <= SettingsTable::highest(*row) ? v : first;
    }
    for (const auto& [k, value] : settingValues)
        if (k == key) return value;
    return row ? row->fallback : 0;
}

void Preferences::storeSetting(const std::string& key, int value) {
    if (const SettingRow* row = SettingsTable::find(key); row && row->addition) {
        if (eng::PreferenceStore* a = additions()) {
            a->setInt(key, value);
            a->commit();
        }
        if (key == "reducedMotion") eng::engine().setReducedMotion(value != 0);
        return;
    }
    SetValueForLater(key, value);
    if (eng::PreferenceStore* st = store()) {
        st->setInt(key, value);
        st->commit();
    }
}

void Preferences::SetValueFOrLanguage(const std::string& lang) {
    language = lang;
    if (eng::PreferenceStore* st = store()) {
        st->setString("language", language);
        st->commit();
    }
}

void Preferences::saveValues() {
    eng::PreferenceStore* st = store();
    if (!st) return;
    for (const auto& [key, value] : settingValues) st->setInt(key, value);
    st->setString(kRecordKey, jsonPrefs.toJson());
    st->setString("language", language);
    st->setInt("languageInit", languageInit);
    saved_ = st->commit();
}

}  // namespace tess
