// The language drop-down: its entries are the language table's, so an entry's index is looked up
// there rather than taken for a language code.
#include "game/flow/ChangeLanguage.h"

#include <string>
#include <vector>

#include "engine/services/Languages.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/LanguageService.h"
#include "game/prefs/Preferences.h"

namespace tess {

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
    // A stored value that is no entry's shows the first entry; the language itself is refused
    // (with its warning) when the library is set from the preferences.
    const std::vector<const eng::Language*> entries = eng::Languages::entries();
    int value = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (language == entries[i]->storeValue) value = static_cast<int>(i);
    dd->setValue(value);
    return dd->value();
}

void ChangeLanguage::DropdownValueChanged(eng::Dropdown* change) {
    const std::vector<const eng::Language*> entries = eng::Languages::entries();
    const int v = change ? change->value() : 0;
    const bool entry = v >= 0 && v < static_cast<int>(entries.size());
    LanguageService::SetLanguage(entry ? entries[static_cast<std::size_t>(v)]->code : eng::Languages::fallback().code);
}

}  // namespace tess
