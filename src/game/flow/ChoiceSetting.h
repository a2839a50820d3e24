// A drop-down of the settings panel for a choice kept as a number (a SettingsTable row): its
// entries in the player's language, the kept value shown, a pick written at once.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"

namespace tess {

class ChoiceSetting : public eng::Cloneable<ChoiceSetting> {
public:
    std::string key;  // set in the scene: the row's key; the drop-down is on the same object

    // When its panel starts: listens to the drop-down and to language changes for its whole life.
    void onStart() override;
    // Each time it is shown: the entries and the kept value, which may have changed meanwhile.
    void onShow() override;

    // The first of the row's entries the drop-down offers: the looks' "System" entry only where
    // the system says what it wants.
    int firstEntry() const;

private:
    void refresh();
    void picked(int index);
    eng::Subscription valueChanged_, languageChanged_;
};

}  // namespace tess
