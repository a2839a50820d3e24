// The game's side of the localisation library: first language, language changes recorded in the preferences,
// translations.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {
class Localization;
}

namespace tess {

class Preferences;

class LanguageService {
public:
    static constexpr const char* translationsAsset = "i18n/translations.json";

    // The library with its translations read and, once the preferences are loaded, its first
    // language chosen (from the stored name, or on the first run from the device's language).
    // nullptr when the engine has no localisation service.
    static eng::Localization* library();

    // Makes the code current (the library's default when it is not offered, with a warning),
    // stores its two-letter name and raises the library's language-changed event.
    static void SetLanguage(int code);
    static void SetLanguage(const std::string& name);

    // Translation of a key with {0}, {1}... parameters in the current language; the key itself
    // when there is no library.
    static std::string Get(const std::string& key, const std::vector<std::string>& params = {});

    // The two-letter name the first run picks for a device locale such as "de_DE".
    static std::string nameForLocale(const std::string& locale);

private:
    static Preferences* preferences();
    static void firstUse(eng::Localization& loc, Preferences& prefs);
    // First use is tied to the Preferences object it read, so a new run (or a new test
    // engine) chooses its language afresh.
    static eng::Handle firstUseFor_;
};

}  // namespace tess
