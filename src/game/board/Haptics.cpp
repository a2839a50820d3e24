// The board's vibrations, through the platform and the stored "vibrate" setting.
#include "game/board/Haptics.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/context/GameContext.h"
#include "game/prefs/Preferences.h"

namespace tess {

namespace {

void vibrate(GameContext* app, int milliseconds) {
    Preferences* prefs = app ? app->preferences.get() : nullptr;
    if (!prefs || prefs->setting("vibrate") != 1 || !eng::Engine::exists()) return;
    eng::engine().backend().vibrate(milliseconds);
}

}  // namespace

int Haptics::linesMilliseconds(int lines) { return std::min(250, 30 + 30 * std::max(0, lines - 1)); }

void Haptics::linesCleared(GameContext* app, int lines) {
    if (lines > 0) vibrate(app, linesMilliseconds(lines));
}

void Haptics::gameOver(GameContext* app) { vibrate(app, kGameOverMilliseconds); }

}  // namespace tess
