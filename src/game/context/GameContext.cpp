// The application manager's narrow face: only its static handle lives here.
#include "game/context/GameContext.h"

namespace tess {

eng::Ref<GameContext> GameContext::instance;

}  // namespace tess
