// The narrow interface between the engine and the machine. Two backends implement it:
// headless (tests, the bot) and SDL (a real window), both made by makeBackend
// (backends/Backends.h). Nothing else touches the OS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Recording.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    Vec2 position;  // screen pixels, origin at the lower-left corner
};

// What the machine reported since the last frame.
struct FrameInput {
    std::vector<PointerEvent> pointer;
    bool quit = false;
    bool back = false;  // Escape, or a phone's back key
    // The window lost the focus or was hidden: a finger or button held now is let go without
    // a release, so nothing it was dragging is dropped.
    bool pointerLost = false;
};

// Every backend runs the same paths for frames, sounds and links: they are recorded (see
// Recording) and then handed to the backend's own show, play, silence and openLink.
class Backend {
public:
    virtual ~Backend() = default;

    // Gathers input since the last frame and answers the seconds that passed since then.
    virtual double beginFrame(FrameInput& input) = 0;
    virtual Vec2i screenSize() const = 0;
    // The length of a frame: fixed on the headless backend and in scripted window runs, else
    // the frame the window aims at.
    virtual double frameSeconds() const = 0;
    // The frame path. The recording may keep the list by a swap (see Recording::frame), so
    // `list` is left to be cleared and refilled. Answers the frame as kept.
    const DrawList& present(DrawList& list) {
        const DrawList& shown = recording_.frame(list);
        show(shown);
        return shown;
    }
    // A backend that neither draws nor records (the built-in player) spares the engine the
    // work of building the draw list.
    virtual bool wantsDrawList() const { return true; }

    void playSound(const SoundRequest& request) {
        recording_.sound(request);
        play(request);
    }
    void stopSound(std::uint64_t source) {
        recording_.stop(source);
        silence(source);
    }
    void openUrl(const std::string& url) {
        recording_.link(url);
        openLink(url);
    }
    // What was shown, played and opened, as far as this backend keeps it.
    Recording& recording() { return recording_; }
    const Recording& recording() const { return recording_; }

    // Reads a data file under the game's assets folder ("tables/probs8.json").
    virtual std::optional<std::string> readAsset(const std::string& path) = 0;
    // Writable folder for saved data; created if missing.
    virtual std::string dataDirectory() = 0;
    // Why the folder dataDirectory() answered must not be written (saving is then off); empty
    // when it may.
    virtual std::string dataDirectoryRefused() { return {}; }
    // The device's preferred language as "xx_YY" or "xx".
    virtual std::string preferredLocale() = 0;
    // Seconds since 1970-01-01 00:00 on the local wall clock (local time, not UTC).
    virtual std::int64_t localClock() = 0;
    // Feeds a pointer event through the backend's own input path (the script runner uses it):
    // it arrives in a later beginFrame like a real press, move or release.
    virtual void injectPointer(const PointerEvent& event) = 0;
    // The back key (Escape) through the same path, for the next frame.
    virtual void injectBack() = 0;
    // Writes the last presented frame as PNG; backends that do not draw answer false.
    virtual bool screenshot(const std::string& path) {
        (void)path;
        return false;
    }
    virtual const char* name() const = 0;

protected:
    Backend(bool keepFrames, bool keepEvents) : recording_(keepFrames, keepEvents) {}
    virtual void show(const DrawList& list) = 0;
    virtual void play(const SoundRequest& request) = 0;
    virtual void silence(std::uint64_t source) = 0;
    virtual void openLink(const std::string& url) = 0;

private:
    Recording recording_;
};

}  // namespace eng
