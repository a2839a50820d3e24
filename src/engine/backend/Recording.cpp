// The record a backend keeps of its frames, sounds and links.
#include "engine/backend/Recording.h"

#include <filesystem>
#include <utility>

namespace eng {

const DrawList& Recording::frame(DrawList& list) {
    ++presented_;
    if (!frames_) return list;
    std::swap(last_, list);
    return last_;
}

std::vector<std::string> Recording::takePlayed() {
    std::vector<std::string> out;
    for (; soundsTaken_ < sounds_.size(); ++soundsTaken_)
        out.push_back(std::filesystem::path(sounds_[soundsTaken_].clip).stem().string());
    return out;
}

std::vector<int> Recording::takeVibrations() {
    std::vector<int> out;
    out.swap(vibrations_);
    return out;
}

void Recording::forgetSounds() {
    sounds_.clear();
    stops_.clear();
    soundsTaken_ = 0;
}

}  // namespace eng
