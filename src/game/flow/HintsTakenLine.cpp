// Shows or hides the hints line of the score screen.
#include "game/flow/HintsTakenLine.h"

#include <string>

#include "game/context/GameContext.h"
#include "game/flow/LocalizedText.h"

namespace tess {

void HintsTakenLine::onShow() {
    eng::GameObject* go = line.get();
    if (!go) return;
    const GameContext* app = GameContext::instance.get();
    const int hints = app ? app->hintsTaken : 0;
    if (auto* text = go->getComponent<LocalizedText>()) {
        text->parameters = {std::to_string(hints)};
        text->updateTranslation(false);
    }
    go->setActive(hints > 0);
}

}  // namespace tess
