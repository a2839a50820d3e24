// Play or Continue, by whether the keeper holds a game.
#include "game/flow/PlayButtonLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/LocalizedText.h"
#include "game/prefs/GameKeeper.h"

namespace tess {

// Compares the keeper's state with the last one shown and rewrites the label's key on a difference
// or when forced; no manager or keeper counts as no kept game.
void PlayButtonLabel::show(bool always) {
    GameManagerSingleton* app = GameManagerSingleton::instance.get();
    GameKeeper* keeper = app ? app->keeper.get() : nullptr;
    const int wanted = keeper && keeper->hasGame() ? 1 : 0;
    if (!always && wanted == shown_) return;
    shown_ = wanted;
    auto* text = gameObject().getComponent<eng::Text>();
    if (!text) return;
    text->text = wanted ? kContinueKey : kPlayKey;
    // Passing true drops the old key; otherwise its translation would overwrite the one just
    // written.
    if (auto* localized = gameObject().getComponent<LocalizedText>()) localized->updateTranslation(true);
}

}  // namespace tess
