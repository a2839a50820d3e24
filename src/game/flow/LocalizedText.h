// A localised label: a text whose initial content is a translation key beginning with "^".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace tess {

class LocalizedText : public eng::Cloneable<LocalizedText> {
public:
    LocalizedText() = default;
    // A copy starts uninitialised: the subscription belongs to the original.
    LocalizedText(const LocalizedText& other) : eng::Cloneable<LocalizedText>(other), parameters(other.parameters) {}

    std::vector<std::string> parameters;  // set in the scene: {0}, {1}... of the translation

    // When shown: reads its key once (and listens to language changes for its whole life),
    // then translates.
    void onShow() override;

    void updateTranslation(bool invalidateKey);
    const std::string& key() const { return key_; }
    bool keyValid() const { return isValidKey_; }

private:
    void initialise();
    void update();

    std::string key_;
    eng::Ref<eng::Text> text_;
    bool isInitialized_ = false;
    bool isValidKey_ = false;
    eng::Subscription languageChanged_;
};

}  // namespace tess
