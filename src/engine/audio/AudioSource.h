// Plays one clip through the backend: volume, pitch, loop; play restarts from the beginning.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace eng {

// A clip is named by its asset path ("sounds/drop.ogg").
struct AudioClip {
    std::string path;
};

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    std::uint64_t id() const { return (std::uint64_t(handle().index) << 32) | handle().generation; }
    void onDestroy() override { stop(); }

private:
    bool playing_ = false;
};

}  // namespace eng
