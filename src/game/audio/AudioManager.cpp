// Plays the game's short sounds by name and its one piece of music.
#include "game/audio/AudioManager.h"

#include "engine/core/GameObject.h"
#include "game/context/GameContext.h"

namespace tess {

namespace {
// Gives each configured sound and the music an audio source when the object is created, then plays
// or stops them through those sources. At start the manager registers itself with the game
// manager, whose sound and music switches are read at each play request. Stopping ignores the
// switches, so audio already running can be silenced after a switch goes off.
void giveSource(eng::GameObject& owner, Sound& sound) {
    auto& source = owner.addComponent<eng::AudioSource>();
    source.clip = sound.clip;
    source.volume = sound.volume;
    source.pitch = sound.pitch;
    source.loop = sound.loop;
    sound.source = &source;
}

// Before the application manager exists the switches read as they start: on.
bool switchOn(const eng::Ref<GameContext>& app, bool GameContext::*flag) {
    GameContext* g = app ? app.get() : GameContext::instance.get();
    return !g || g->*flag;
}
}  // namespace

void AudioManager::onCreate() {
    // A sound added to the list after this has no source, and Play and Stop pass over it silently.
    for (auto& sound : sounds) giveSource(gameObject(), sound);
    giveSource(gameObject(), music);
}

void AudioManager::onStart() {
    SingletonInstance = GameContext::instance;
    if (auto* app = SingletonInstance.get()) app->audioManager = this;
}

Sound* AudioManager::find(const std::string& name) {
    // The result points into the vector, so it must not be kept across a change to the list.
    for (auto& sound : sounds)
        if (sound.name == name) return &sound;
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    if (!switchOn(SingletonInstance, &GameContext::hasSound)) return;
    if (Sound* sound = find(name); sound && sound->source) sound->source->play();
}

void AudioManager::PlayMusic() {
    if (!switchOn(SingletonInstance, &GameContext::hasMusic)) return;
    if (music.source) music.source->play();
}

void AudioManager::StopMusic() {
    if (music.source) music.source->stop();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* sound = find(name); sound && sound->source) sound->source->stop();
}

}  // namespace tess
