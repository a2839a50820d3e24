// Flips a stored switch through the preferences and shows its picture.
#include "game/flow/StoredSwitch.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/context/GameContext.h"
#include "game/prefs/Preferences.h"

namespace tess {

namespace {
Preferences* preferences() {
    GameContext* app = GameContext::instance.get();
    return app ? app->preferences.get() : nullptr;
}
}  // namespace

void StoredSwitch::onShow() {
    if (auto* button = gameObject().getComponent<eng::Button>()) listenWhileShown(button->onClick, [this] { flip(); });
    picture();
}

bool StoredSwitch::on() const {
    const Preferences* p = preferences();
    return p && p->setting(key) != 0;
}

void StoredSwitch::flip() {
    Preferences* p = preferences();
    if (!p) return;
    p->storeSetting(key, on() ? 0 : 1);
    picture();
}

void StoredSwitch::picture() {
    eng::GameObject* target = icon.get();
    if (auto* image = target ? target->getComponent<eng::Image>() : nullptr) image->sprite = on() ? onSprite : offSprite;
}

}  // namespace tess
