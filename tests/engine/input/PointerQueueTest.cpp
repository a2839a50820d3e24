// How pointer events that arrive between frames are spread over the frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/PointerQueue.h"

namespace {

using eng::PointerEvent;
using eng::PointerQueue;
using T = PointerEvent::Type;

// Events as letters: D, M, U, each at x = its place in the string (so that which ones were kept
// shows); each frame's events until none is left, frames separated by '|'.
std::string framesOf(const std::string& events, bool previewRelease) {
    PointerQueue q(previewRelease);
    for (std::size_t i = 0; i < events.size(); ++i) {
        T type = events[i] == 'D' ? T::Down : events[i] == 'U' ? T::Up : T::Move;
        q.push({type, {static_cast<float>(i), 0}});
    }
    std::string out;
    for (int f = 0; !q.empty() && f < 100; ++f) {
        std::vector<PointerEvent> got;
        q.take(got);
        if (f > 0) out += '|';
        for (const PointerEvent& e : got) {
            out += e.type == T::Down ? 'D' : e.type == T::Up ? 'U' : 'M';
            out += std::to_string(static_cast<int>(e.position.x));
        }
    }
    return out;
}

TEST(PointerQueue, EveryPressAndReleaseGetsAFrameAndNoBacklogBuildsUp) {
    struct Case {
        const char* events;
        bool previewRelease;
        const char* frames;
    } cases[] = {
        // A tap that came within one frame is still a press, then a release.
        {"DU", true, "D0|U1"},
        {"DU", false, "D0|U1"},
        // Moves go with the next transition, or wait a frame before a release to be previewed.
        {"MDMMU", false, "M0D1|M2M3U4"},
        {"MDMMU", true, "M0D1|M2M3|U4"},
        // A press, its release and the next press keep their frames.
        {"DUD", true, "D0|U1|D2"},
        // A burst of clicks: the click under way ends, the latest one follows, those between go.
        {"DUDUDUDU", true, "D0|U1|D6|U7"},
        {"DMUDMUDMMU", true, "D0|M1|U2|D6|M7M8|U9"},
        // A drag held through the burst keeps its end; the latest gesture may still be held.
        {"DMMUDUDUD", false, "D0|M1M2U3|D8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(framesOf(c.events, c.previewRelease), c.frames) << c.events << (c.previewRelease ? " previewing releases" : "");
}

}  // namespace
