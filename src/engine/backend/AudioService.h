// What a backend plays: sounds and the music, each from one audio source.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct SoundRequest {
    std::uint64_t source = 0;  // one id per audio source
    std::string clip;          // asset path, e.g. "sounds/drop.ogg"
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

class AudioService {
public:
    virtual ~AudioService() = default;
    // Both are called after Backend has recorded the request: they only make the sound.
    virtual void play(const SoundRequest& request) = 0;
    virtual void silence(std::uint64_t source) = 0;
};

}  // namespace eng
