// Audio sources hand their requests to the backend.
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"

namespace eng {

void AudioSource::play() {
    if (clip.path.empty()) return;
    engine().backend().playSound({id(), clip.path, volume, pitch, loop});
    playing_ = true;
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    if (Engine::exists()) engine().backend().stopSound(id());
}

}  // namespace eng
