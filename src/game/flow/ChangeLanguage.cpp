// The language drop-down: index and language code are the same number.
#include "game/flow/ChangeLanguage.h"

#include <array>
#include <string>

#include "game/flow/GameManagerSingleton.h"
#include "game/flow/LanguageService.h"
#include "game/prefs/Preferences.h"

namespace tess {

namespace {
// The order must match the drop-down's entries and the language codes, because a position serves
// as all three: DE at position 3 is passed to SetLanguage as 3.
constexpr std::array<const char*, 8> kEntries = {"EN", "FR", "ES", "DE", "IT", "PT", "RU", "PL"};
}  // namespace

void ChangeLanguage::onStart() {
    if (eng::Dropdown* dd = m_Dropdown.get())
        valueChanged_ = dd->onValueChanged.listen([this](int) { DropdownValueChanged(m_Dropdown.get()); });
    getValueFromPreferences();
}

int ChangeLanguage::getValueFromPreferences() {
    eng::Dropdown* dd = m_Dropdown.get();
    if (!dd) return 0;
    std::string language;
    if (GameManagerSingleton* app = GameManagerSingleton::instance.get())
        if (Preferences* p = app->preferences.get()) language = p->language;
    // A stored language that matches no entry, or a missing Preferences, leaves 0 and so shows EN;
    // "PT" gives 5.
    int value = 0;
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (language == kEntries[i]) value = static_cast<int>(i);
    dd->setValue(value);
    return dd->value();
}

void ChangeLanguage::DropdownValueChanged(eng::Dropdown* change) {
    const int v = change ? change->value() : 0;
    // Values 1 to 10 pass unchanged and the rest become 0; SetLanguage then checks the code again
    // with offers().
    LanguageService::SetLanguage(v >= 1 && v <= 10 ? v : 0);
}

}  // namespace tess
