// Sound through SDL2_mixer: clips loaded at first use, one mixer channel per audio source.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/Backend.h"

struct Mix_Chunk;

namespace eng {

class SdlAudio {
public:
    // Opens the audio device; when that fails the game goes on silently after one log line.
    explicit SdlAudio(std::string assetRoot);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool ok() const { return open_; }
    // Plays a clip on the source's own channel: a source restarts its sound, sources overlap.
    void play(const SoundRequest& request);
    void stop(std::uint64_t source);

    // The channel a source plays on, or -1.
    int channelOf(std::uint64_t source) const;
    bool isPlaying(std::uint64_t source) const;
    int channelCount() const { return static_cast<int>(owners_.size()); }

private:
    Mix_Chunk* clip(const std::string& path);
    int channelFor(std::uint64_t source);

    std::string assetRoot_;
    bool open_ = false;
    bool ownsSubsystem_ = false;
    std::unordered_map<std::string, Mix_Chunk*> clips_;
    std::unordered_map<std::uint64_t, int> channels_;
    std::vector<std::uint64_t> owners_;  // source of each channel, 0 for none
};

}  // namespace eng
