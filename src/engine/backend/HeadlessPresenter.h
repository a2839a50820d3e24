// The headless backend's screen: a size and nothing shown (the recording is all there is).
#pragma once

#include "engine/backend/Presenter.h"

namespace eng {

class HeadlessPresenter : public Presenter {
public:
    Vec2i screenSize() const override { return screen_; }
    void show(const DrawList&) override {}
    bool showsFrames() const override { return false; }
    void setScreenSize(Vec2i size) { screen_ = size; }

private:
    Vec2i screen_{1080, 1920};
};

}  // namespace eng
