// Drop-down settings kept as numbers: entries translated, value read and written through the preferences.
#include "game/flow/ChoiceSetting.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/services/Services.h"
#include "game/context/GameContext.h"
#include "game/flow/LanguageService.h"
#include "game/prefs/Preferences.h"
#include "game/prefs/SettingsTable.h"

namespace tess {

namespace {
Preferences* preferences() {
    GameContext* app = GameContext::instance.get();
    return app ? app->preferences.get() : nullptr;
}
}  // namespace

void ChoiceSetting::onStart() {
    if (auto* dd = gameObject().getComponent<eng::Dropdown>())
        valueChanged_ = dd->onValueChanged.listen([this](int v) { picked(v); });
    if (eng::Localization* loc = LanguageService::library())
        languageChanged_ = loc->languageChanged.listen([this](int) { refresh(); });
    refresh();
}

void ChoiceSetting::onShow() { refresh(); }

int ChoiceSetting::firstEntry() const {
    if (key == "theme" && !eng::engine().backend().lookWishes().known) return 1;
    return 0;
}

void ChoiceSetting::refresh() {
    auto* dd = gameObject().getComponent<eng::Dropdown>();
    const SettingRow* row = SettingsTable::find(key);
    if (!dd || !row || !row->entries) return;
    const int first = firstEntry();
    std::vector<std::string> shown;
    const std::vector<std::string> entries = row->entries();
    for (std::size_t i = static_cast<std::size_t>(first); i < entries.size(); ++i)
        shown.push_back(!entries[i].empty() && entries[i][0] == '^' ? LanguageService::Get(entries[i], {}) : entries[i]);
    dd->options = std::move(shown);
    const Preferences* p = preferences();
    // A kept entry this drop-down does not offer ("System" on a window) shows as the first.
    const int value = p ? p->setting(key) : row->fallback;
    dd->setValueWithoutNotify(std::max(0, value - first));
}

void ChoiceSetting::picked(int index) {
    Preferences* p = preferences();
    if (p) p->storeSetting(key, index + firstEntry());
}

}  // namespace tess
