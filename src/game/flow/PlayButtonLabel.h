// The home screen's Play button reads "Continue" while a kept game waits to be played on.
#pragma once

#include "engine/core/Component.h"

namespace tess {

class PlayButtonLabel : public eng::Cloneable<PlayButtonLabel> {
public:
    static constexpr const char* kPlayKey = "^play";
    static constexpr const char* kContinueKey = "^continue";

    // When shown, and in every frame while shown (the kept game can go while the home screen is
    // up, as on the way home from the pause menu): puts the key that fits on the label's text
    // and has its LocalizedText translate it. Only a change touches the text.
    void onShow() override { show(true); }
    void onFrame() override { show(false); }

private:
    void show(bool always);
    int shown_ = -1;  // 0 play, 1 continue, -1 not yet
};

}  // namespace tess
