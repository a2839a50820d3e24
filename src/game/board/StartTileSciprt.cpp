// A start tile shows itself at scene start and waits for its animation's closing event.
#include "game/board/StartTileSciprt.h"

#include "engine/core/GameObject.h"

namespace tess {

void StartTileSciprt::onStart() {
    gameObject().setActive(true);
    m_Animator = gameObject().getComponent<eng::Animator>();
    isFinished = false;
}

}  // namespace tess
