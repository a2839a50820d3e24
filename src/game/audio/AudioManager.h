// Plays the game's short sounds by name and its one piece of music, silenced by the game's switches.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/audio/Sound.h"

namespace tess {

class GameContext;

class AudioManager : public eng::Cloneable<AudioManager> {
public:
    eng::Ref<GameContext> SingletonInstance;
    std::vector<Sound> sounds;  // set in the scene; with equal names the first wins
    Sound music;                // set in the scene

    // Gives every sound, then the music, an audio source of its own on this object, so that
    // sounds can overlap and each restarts on its own.
    void onCreate() override;
    // Registers with the application manager; needs GameContext::instance to exist.
    void onStart() override;

    // Plays (from its start) the first sound of that name, when sounds are on.
    void Play(const std::string& name);
    // Restarts the music from its start, when music is on.
    void PlayMusic();
    // Stops the music whatever the switch says.
    void StopMusic();
    void Stop(const std::string& name);

private:
    Sound* find(const std::string& name);
};

}  // namespace tess
