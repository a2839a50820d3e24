// One named sound of the audio manager: what the scene sets, and the source it gets at creation.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace tess {

// One named sound; every field but `source` is set in the scene.
struct Sound {
    std::string name;
    eng::AudioClip clip;
    float volume = 1, pitch = 1;
    bool loop = false;
    eng::Ref<eng::AudioSource> source;  // made when the manager is created
};

}  // namespace tess
