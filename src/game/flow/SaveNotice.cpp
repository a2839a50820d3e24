// The save notice follows the services' save status frame by frame.
#include "game/flow/SaveNotice.h"

#include "engine/Engine.h"
#include "engine/services/Services.h"

namespace tess {

// Derives two exclusive flags from the save status each frame and shows the matching line; without
// services or a status both lines are hidden.
void SaveNotice::onFrame() {
    const eng::Services* s = eng::engine().services();
    const eng::SaveStatus* status = s ? s->saveStatus.get() : nullptr;
    const bool otherCopy = status && status->mode() == eng::SaveStatus::Mode::ReadOnly;
    const bool failing = status && !otherCopy && status->failing();
    auto show = [](eng::Ref<eng::GameObject>& line, bool on) {
        // Objects already in the wanted state are left alone, so setActive() runs only on a
        // change.
        if (eng::GameObject* go = line.get(); go && go->activeSelf() != on) go->setActive(on);
    };
    show(otherCopyLine, otherCopy);
    show(notSavedLine, failing);
}

}  // namespace tess
