// Localised labels: the key is read once from the label's own text and renewed on each language change.
#include "game/flow/LocalizedText.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "game/flow/LanguageService.h"

namespace tess {

namespace {
constexpr std::uintptr_t kLanguageHandler = 1;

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
    key_ = text->text;
    isInitialized_ = true;
    if (eng::Localization* loc = LanguageService::library()) {
        loc->languageChanged.subscribe({this, kLanguageHandler}, [this](int) { update(); });
        subscribedTo_ = loc;
    }
    isValidKey_ = startsWithCaret(key_);
    if (!isValidKey_)
        eng::engine().log().warning(
            fmt::format("{0}: Translation key was not found! Found {1}", gameObject().name(), key_));
}

void LocalizedText::update() {
    eng::Text* text = text_.get();
    if (!text) return;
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

void LocalizedText::onDestroy() {
    if (!isInitialized_ || !subscribedTo_) return;
    // The service may have been replaced or removed; only unsubscribe from the one still there.
    if (eng::Engine::exists())
        if (eng::Services* s = eng::engine().services(); s && s->localization.get() == subscribedTo_)
            subscribedTo_->languageChanged.unsubscribe({this, kLanguageHandler});
    subscribedTo_ = nullptr;
}

}  // namespace tess
