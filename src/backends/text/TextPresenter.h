// The text backend's screen: every frame's draw list printed as lines of text, one per item,
// for reading a run without a window (what a frame held, in order) and for diffing two runs.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/backend/HeadlessPresenter.h"

namespace eng {

class TextPresenter final : public HeadlessPresenter {
public:
    // `out` outlives the presenter (standard output, as the maker gives it).
    explicit TextPresenter(std::ostream& out) : out_(out) {}

    // "frame N WxH" (" loading" while scenes load), then one line per item in drawing order:
    // its kind, space, object, rectangle, colour (#RRGGBBAA), sprite and, for a text, the text.
    void show(const DrawList& list) override;
    bool showsFrames() const override { return true; }

private:
    std::ostream& out_;
    std::uint64_t frames_ = 0;
};

}  // namespace eng
