// Flips the run's music and sound switches and re-pictures them.
#include "game/flow/ToggleSettings.h"

#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager_master.h"

namespace tess {

namespace {
// Flips the music or sound switch through the hub and shows the result as a sprite. onShow() finds
// the hub and subscribes; each handler then takes the state toggleValues() returns and picks the
// picture from it. Music also starts or stops the audio manager, while sound needs no further call
// here.
void picture(eng::GameObject& go, const eng::Sprite* sprite) {
    if (auto* image = go.getComponent<eng::Image>()) image->sprite = sprite;
}
}  // namespace

void ToggleSettings::SetInitialReferences() { gameManagerMaster = gameObject().getComponent<GameManager_master>(); }

void ToggleSettings::onShow() {
    SetInitialReferences();
    GameManager_master* hub = gameManagerMaster.get();
    if (!hub) return;
    listenWhileShown(hub->ToggleMusicEvent, [this] { ToggleMusic(); });
    listenWhileShown(hub->ToggleSoundEvent, [this] { ToggleSound(); });
}

void ToggleSettings::ToggleMusic() {
    eng::GameObject* target = musicImage.get();
    GameManager_master* hub = gameManagerMaster.get();
    // Checked before the flip, so a switch without its picture object keeps its value.
    if (!target || !hub) return;
    const bool on = hub->toggleValues(GameManagerSingleton::GameState::MUSIC);
    picture(*target, spritesToLoad[on ? 0 : 1]);
    GameManagerSingleton* app = GameManagerSingleton::instance.get();
    AudioManager* audio = app ? app->audioManager.get() : nullptr;
    // The switch and its picture have already changed by now; only the playback is skipped.
    if (!audio) return;
    if (on)
        audio->PlayMusic();
    else
        audio->StopMusic();
}

void ToggleSettings::ToggleSound() {
    eng::GameObject* target = soundImage.get();
    GameManager_master* hub = gameManagerMaster.get();
    if (!target || !hub) return;
    const bool on = hub->toggleValues(GameManagerSingleton::GameState::SOUND);
    // Sound uses the second pair of sprites: on gives index 2, off gives 3.
    picture(*target, spritesToLoad[on ? 2 : 3]);
}

}  // namespace tess
