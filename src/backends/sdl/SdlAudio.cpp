// The mixer: a source keeps its channel while it plays, and silent channels are handed on; the
// music has the mixer's one music stream.
#include "backends/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "backends/sdl/QuietStderr.h"

namespace eng {

SdlAudio::SdlAudio(ReadAsset read) : read_(std::move(read)) {
    // The sound libraries tell of every device they try and fail; one line of ours says it.
    auto silent = [](const char* why) {
        std::fprintf(stderr, "tessarine: no sound device, the game plays silently (%s)\n", why);
    };
    int opened;
    {
        QuietStderr quiet;
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (opened != 0) {
        silent(SDL_GetError());
        return;
    }
    ownsSubsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    {
        QuietStderr quiet;
        opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
    }
    if (opened != 0) {
        silent(Mix_GetError());
        return;
    }
    open_ = true;
    owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(16)), 0);
}

SdlAudio::~SdlAudio() {
    closeDevice();
    if (mixerToQuit_) Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::closeDevice() {
    if (!open_) return;
    open_ = false;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, m] : musics_)
        if (m) Mix_FreeMusic(m);
    for (auto& [path, chunk] : clips_)
        if (chunk) Mix_FreeChunk(chunk);
    musics_.clear();
    clips_.clear();
    musicBytes_.clear();
    Mix_CloseAudio();
    mixerToQuit_ = true;
}

Mix_Chunk* SdlAudio::clip(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    // Decoded whole: the bytes can go once it is loaded.
    if (std::optional<std::string> bytes = read_ ? read_(path) : std::nullopt)
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    // Logged once: the clip stays missing for the rest of the run.
    if (!chunk) std::fprintf(stderr, "sound: cannot load %s (%s)\n", path.c_str(), Mix_GetError());
    clips_[path] = chunk;
    return chunk;
}

Mix_Music* SdlAudio::music(const std::string& path) {
    auto it = musics_.find(path);
    if (it != musics_.end()) return it->second;
    Mix_Music* m = nullptr;
    // Opening reads the stream's header only; the rest is decoded while it plays.
    if (std::optional<std::string> bytes = read_ ? read_(path) : std::nullopt) {
        const std::string& kept = musicBytes_[path] = std::move(*bytes);
        m = Mix_LoadMUS_RW(SDL_RWFromConstMem(kept.data(), static_cast<int>(kept.size())), 1);
        if (!m) musicBytes_.erase(path);
    }
    if (!m) std::fprintf(stderr, "sound: cannot load %s (%s)\n", path.c_str(), Mix_GetError());
    musics_[path] = m;
    return m;
}

bool SdlAudio::isMusic(const SoundRequest& request) {
    return request.loop && std::filesystem::path(request.clip).stem() == "music";
}

int SdlAudio::channelFor(std::uint64_t source) {
    auto it = channels_.find(source);
    if (it != channels_.end()) return it->second;
    int ch = -1;
    for (std::size_t i = 0; i < owners_.size(); ++i) {
        bool silent = !Mix_Playing(static_cast<int>(i));
        if (owners_[i] == 0 || silent) {
            ch = static_cast<int>(i);
            break;
        }
    }
    if (ch < 0) {
        ch = static_cast<int>(owners_.size());
        owners_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(owners_.size() * 2))), 0);
    }
    if (owners_[static_cast<std::size_t>(ch)] != 0) channels_.erase(owners_[static_cast<std::size_t>(ch)]);
    owners_[static_cast<std::size_t>(ch)] = source;
    channels_[source] = ch;
    return ch;
}

void SdlAudio::playMusic(const SoundRequest& request) {
    Mix_Music* m = music(request.clip);
    if (!m) return;
    // The mixer has no pitch for the stream (nor for channels); the volume is the stream's own.
    Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(request.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayMusic(m, -1) != 0) {
        std::fprintf(stderr, "sound: cannot play %s (%s)\n", request.clip.c_str(), Mix_GetError());
        return;
    }
    musicSource_ = request.source;
}

void SdlAudio::play(const SoundRequest& request) {
    if (!open_) return;
    // A source plays one thing at a time, whether on a channel or on the stream.
    if (isMusic(request)) {
        if (auto it = channels_.find(request.source); it != channels_.end()) Mix_HaltChannel(it->second);
        playMusic(request);
        return;
    }
    if (request.source != 0 && request.source == musicSource_) Mix_HaltMusic();
    Mix_Chunk* chunk = clip(request.clip);
    if (!chunk) return;
    int ch = channelFor(request.source);
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(request.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(ch, chunk, request.loop ? -1 : 0);
}

void SdlAudio::stop(std::uint64_t source) {
    if (!open_) return;
    if (source != 0 && source == musicSource_) Mix_HaltMusic();
    auto it = channels_.find(source);
    if (it != channels_.end()) Mix_HaltChannel(it->second);
}

int SdlAudio::channelOf(std::uint64_t source) const {
    auto it = channels_.find(source);
    return it == channels_.end() ? -1 : it->second;
}

bool SdlAudio::isPlaying(std::uint64_t source) const {
    if (!open_) return false;
    if (source != 0 && source == musicSource_ && Mix_PlayingMusic()) return true;
    int ch = channelOf(source);
    return open_ && ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace eng
