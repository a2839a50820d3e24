// The headless backend's sound: nothing is heard; the backend's recording keeps what was asked.
#pragma once

#include "engine/backend/AudioService.h"

namespace eng {

class HeadlessAudio final : public AudioService {
public:
    void play(const SoundRequest&) override {}
    void silence(std::uint64_t) override {}
};

}  // namespace eng
