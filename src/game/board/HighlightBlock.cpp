// One tile's glow: paused and hidden while stopped, so a later start resumes rather than restarts.
#include "game/board/HighlightBlock.h"

#include "engine/core/GameObject.h"

namespace tess {

void HighlightBlock::onStart() {
    if (auto* p = ps.get()) {
        p->gameObject().setActive(false);
        p->pause(true);
    }
}

void HighlightBlock::StarSystem() {
    auto* p = ps.get();
    if (!p || !p->isPaused()) return;
    p->gameObject().setActive(true);
    p->play(true);
}

void HighlightBlock::StopSystem() {
    auto* p = ps.get();
    if (!p || p->isPaused()) return;
    p->pause(true);
    p->gameObject().setActive(false);
}

}  // namespace tess
