// First language choice, language changes and translations through the engine's localisation service.
#include "game/flow/LanguageService.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/services/Languages.h"
#include "engine/services/Services.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/prefs/Preferences.h"

namespace tess {

// Remembers which Preferences object has had its first-use step, so a new object with another
// handle gets its own.
eng::Handle LanguageService::firstUseFor_{};

Preferences* LanguageService::preferences() {
    GameManagerSingleton* app = GameManagerSingleton::instance.get();
    if (!app) return nullptr;
    Preferences* p = app->preferences.get();
    // The manager fills in `preferences` only in its onStart; before that the component is taken
    // straight from its object.
    if (!p) p = app->gameObject().getComponent<Preferences>();
    // Labels may be shown before the base scene starts; the load is idempotent, so taking it
    // early keeps the first language from being chosen on empty preferences.
    if (p && !p->loaded() && !app->gameObject().destroyed()) p->load();
    return p;
}

eng::Localization* LanguageService::library() {
    if (!eng::Engine::exists()) return nullptr;
    eng::Services* services = eng::engine().services();
    eng::Localization* loc = services ? services->localization.get() : nullptr;
    if (!loc) return nullptr;
    if (!loc->isLoaded()) loc->load(translationsAsset);
    if (Preferences* prefs = preferences(); prefs && !(firstUseFor_ == prefs->handle())) {
        // Recorded before the call, because firstUse reaches SetLanguage, which calls library()
        // again; set afterwards, the two would call each other without end.
        firstUseFor_ = prefs->handle();
        firstUse(*loc, *prefs);
    }
    return loc;
}

std::string LanguageService::nameForLocale(const std::string& locale) {
    return std::string(eng::Languages::forLocale(locale).storeValue);
}

void LanguageService::firstUse(eng::Localization& /*loc*/, Preferences& prefs) {
    if (prefs.languageInit != 0) {
        SetLanguage(prefs.language);
        return;
    }
    const std::string name = nameForLocale(eng::engine().backend().preferredLocale());
    // Marked and saved before the language is applied, so later runs take the stored language
    // instead of asking the system again.
    prefs.languageInit = 1;
    prefs.saveValues();
    SetLanguage(name);
}

void LanguageService::SetLanguage(int code) {
    eng::Localization* loc = library();
    if (!loc) return;
    if (loc->offers(code)) {
        loc->setCurrent(code);
    } else {
        eng::engine().log().warning(fmt::format("Language {0} not recognized! Using default language.", code));
        loc->setCurrent(loc->defaultLanguage());
    }
    // Read back instead of reusing `code`, so after a fallback the default language is what gets
    // stored and announced.
    const int current = loc->currentLanguage();
    if (Preferences* prefs = preferences()) prefs->SetValueFOrLanguage(eng::Localization::nameOf(current));
    // Raised last, so listeners already find the new language current and stored.
    loc->languageChanged.raise(current);
}

void LanguageService::SetLanguage(const std::string& name) { SetLanguage(eng::Localization::codeOf(name)); }

std::string LanguageService::Get(const std::string& key, const std::vector<std::string>& params) {
    eng::Localization* loc = library();
    // Without the localisation service the key itself is returned, so a label still has some text.
    return loc ? loc->translate(key, params) : key;
}

}  // namespace tess
