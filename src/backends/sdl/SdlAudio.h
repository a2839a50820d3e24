// Sound through SDL2_mixer: sound effects loaded at first use, one mixer channel per audio
// source; the music streamed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/AudioService.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlAudio final : public AudioService {
public:
    // The backend's asset access: clips are read through it.
    using ReadAsset = std::function<std::optional<std::string>(const std::string& path)>;

    // Opens the audio device; when that fails the game goes on silently after one log line.
    explicit SdlAudio(ReadAsset read);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool ok() const { return open_; }
    // Stops every sound and closes the device, which first plays out what it holds (SDL waits
    // twice the length of its buffer). From any thread, while nothing else uses this; the end
    // of this object does the rest on the thread that made it.
    void closeDevice();
    // Plays a clip on the source's own channel: a source restarts its sound, sources overlap.
    // The music (see isMusic) goes through the mixer's music stream instead, decoded as it
    // plays; a second music source takes the stream over.
    void play(const SoundRequest& request) override;
    void stop(std::uint64_t source);
    void silence(std::uint64_t source) override { stop(source); }

    // The channel a source plays on, or -1 (also for the music, which has no channel).
    int channelOf(std::uint64_t source) const;
    bool isPlaying(std::uint64_t source) const;
    int channelCount() const { return static_cast<int>(owners_.size()); }
    // The source that has the music stream (0: none yet).
    std::uint64_t musicSource() const { return musicSource_; }

    // A looping request of a clip named "music" (the game's background music, a clip far too
    // long to decode whole at start-up). Other looping sounds are short and stay on channels.
    static bool isMusic(const SoundRequest& request);

private:
    Mix_Chunk* clip(const std::string& path);
    Mix_Music* music(const std::string& path);
    int channelFor(std::uint64_t source);
    void playMusic(const SoundRequest& request);

    ReadAsset read_;
    bool open_ = false;
    bool ownsSubsystem_ = false;
    bool mixerToQuit_ = false;  // the device was open and is closed now
    std::unordered_map<std::string, Mix_Chunk*> clips_;
    std::unordered_map<std::string, Mix_Music*> musics_;
    // The music is decoded from these bytes as it plays: they stay while the music does.
    std::unordered_map<std::string, std::string> musicBytes_;
    std::uint64_t musicSource_ = 0;
    std::unordered_map<std::uint64_t, int> channels_;
    std::vector<std::uint64_t> owners_;  // source of each channel, 0 for none
};

}  // namespace eng
