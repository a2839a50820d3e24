// What a backend was asked to show, play and open, kept for tests, the script runner and tools.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/AudioService.h"
#include "engine/render/DrawList.h"

namespace eng {

class Recording {
public:
    // Whether frames, and sounds and links, are kept. A window that nobody reads back keeps
    // nothing: a long session would pile up its sounds for no one.
    Recording(bool keepFrames, bool keepEvents) : frames_(keepFrames), events_(keepEvents) {}

    void setKeepFrames(bool keep) { frames_ = keep; }
    bool keepsFrames() const { return frames_; }
    void setKeepEvents(bool keep) { events_ = keep; }

    // The last frame kept whole (while frames are not kept, the last one that was).
    const DrawList& lastFrame() const { return last_; }
    std::uint64_t framesPresented() const { return presented_; }
    const std::vector<SoundRequest>& sounds() const { return sounds_; }
    const std::vector<std::uint64_t>& stops() const { return stops_; }
    // Sounds played since the last call, by clip name without folder and extension.
    std::vector<std::string> takePlayed();
    // Lets go of every sound request and stop kept so far (a long run nobody reads back).
    void forgetSounds();
    const std::vector<std::string>& openedUrls() const { return urls_; }
    // The lines handed to the screen reader since the last call, in order. They are kept on
    // every backend (the script runner's `said`), the latest kSaidKept of them.
    std::vector<std::string> takeSaid() { return std::exchange(said_, {}); }
    static constexpr std::size_t kSaidKept = 256;
    // The vibrations asked for since the last call, in milliseconds.
    std::vector<int> takeVibrations();

    // The backend's side. A frame is kept by a swap, not a copy: `list` is left with the
    // buffers of an earlier frame, to be cleared and refilled. Answers the frame as kept (the
    // list itself while frames are not kept).
    const DrawList& frame(DrawList& list);
    void sound(const SoundRequest& request) {
        if (events_) sounds_.push_back(request);
    }
    void stop(std::uint64_t source) {
        if (events_) stops_.push_back(source);
    }
    void link(const std::string& url) {
        if (events_) urls_.push_back(url);
    }
    void said(const std::string& text) {
        if (said_.size() >= kSaidKept) said_.erase(said_.begin());
        said_.push_back(text);
    }
    void vibration(int milliseconds) {
        if (events_) vibrations_.push_back(milliseconds);
    }

private:
    bool frames_;
    bool events_;
    DrawList last_;
    std::uint64_t presented_ = 0;
    std::vector<SoundRequest> sounds_;
    std::size_t soundsTaken_ = 0;
    std::vector<std::uint64_t> stops_;
    std::vector<std::string> urls_;
    std::vector<std::string> said_;
    std::vector<int> vibrations_;
};

}  // namespace eng
