// Localised labels: the key is read once from the label's own text and renewed on each language change.
#include "game/flow/LocalizedText.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "game/flow/LanguageService.h"

namespace tess {

namespace {
// Reads a translation key from a label's own text and keeps the label translated. Each showing
// runs initialise(), which takes effect once, and then update(), which writes the translation over
// the text. A language change runs update() again from the stored key.
bool startsWithCaret(const std::string& s) { return !s.empty() && s.front() == '^'; }
}  // namespace

void LocalizedText::onShow() {
    initialise();
    update();
}

void LocalizedText::initialise() {
    if (isInitialized_) return;
    eng::Text* text = gameObject().getComponent<eng::Text>();
    if (!text) {
        eng::engine().log().warning(fmt::format("{0}: Text component was not found!", gameObject().name()));
        return;
    }
    text_ = text;
    // Must come before the first update(), which replaces the label's text with the translation.
    key_ = text->text;
    isInitialized_ = true;
    if (eng::Localization* loc = LanguageService::library())
        languageChanged_ = loc->languageChanged.listen([this](int) { update(); });
    isValidKey_ = startsWithCaret(key_);
    if (!isValidKey_)
        eng::engine().log().warning(
            fmt::format("{0}: Translation key was not found! Found {1}", gameObject().name(), key_));
}

void LocalizedText::update() {
    eng::Text* text = text_.get();
    if (!text) return;
    // While the key is invalid the label is read again, so "^play" written there later is picked
    // up. A valid key is not re-read, because the label then shows its translation.
    if (!isValidKey_) {
        key_ = text->text;
        isValidKey_ = startsWithCaret(key_);
    }
    text->text = LanguageService::Get(key_, parameters);
}

void LocalizedText::updateTranslation(bool invalidateKey) {
    if (invalidateKey) isValidKey_ = false;
    update();
}

}  // namespace tess
