// The narrow interface between the engine and the machine: a presenter (the screen) and three
// services (input, audio, platform), each a small interface of its own. The headless backend
// is made of their dummies; another backend gives the parts that differ (backends/Backends.h
// makes each kind). Nothing else touches the OS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/backend/AudioService.h"
#include "engine/backend/InputService.h"
#include "engine/backend/PlatformService.h"
#include "engine/backend/Presenter.h"
#include "engine/backend/Recording.h"
#include "engine/core/LocalDate.h"

namespace eng {

// Every backend runs the same paths for frames, sounds and links: they are recorded (see
// Recording) and then handed to its presenter, its audio and its platform.
class Backend {
public:
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    Presenter& presenter() { return *presenter_; }
    const Presenter& presenter() const { return *presenter_; }
    InputService& input() { return *input_; }
    AudioService& audio() { return *audio_; }
    PlatformService& platform() { return *platform_; }
    const PlatformService& platform() const { return *platform_; }
    const char* name() const { return name_; }

    // The start of a frame: gathers the input since the last frame and answers the seconds
    // that passed since then.
    double beginFrame(FrameInput& input) {
        input_->gather(input);
        return platform_->tick();
    }
    Vec2i screenSize() const { return presenter_->screenSize(); }
    double frameSeconds() const { return platform_->frameSeconds(); }
    // The frame path. The recording may keep the list by a swap (see Recording::frame), so
    // `list` is left to be cleared and refilled. Answers the frame as kept.
    const DrawList& present(DrawList& list) {
        const DrawList& shown = recording_.frame(list);
        presenter_->show(shown);
        return shown;
    }
    // A backend that neither draws nor records (the built-in player) spares the engine the
    // work of building the draw list.
    bool wantsDrawList() const { return recording_.keepsFrames() || presenter_->showsFrames(); }

    void playSound(const SoundRequest& request) {
        recording_.sound(request);
        audio_->play(request);
    }
    void stopSound(std::uint64_t source) {
        recording_.stop(source);
        audio_->silence(source);
    }
    void openUrl(const std::string& url) {
        recording_.link(url);
        platform_->openLink(url);
    }
    // A line for the screen reader.
    void say(const std::string& text) {
        recording_.said(text);
        platform_->announce(text);
    }
    void vibrate(int milliseconds) {
        recording_.vibration(milliseconds);
        platform_->vibrate(milliseconds);
    }
    // What was shown, played and opened, as far as this backend keeps it.
    Recording& recording() { return recording_; }
    const Recording& recording() const { return recording_; }

    // The services' calls that callers make most, for short.
    std::optional<std::string> readAsset(const std::string& path) { return platform_->readAsset(path); }
    std::string dataDirectory() { return platform_->dataDirectory(); }
    std::string dataDirectoryRefused() { return platform_->dataDirectoryRefused(); }
    std::string preferredLocale() { return platform_->preferredLocale(); }
    std::int64_t localClock() { return platform_->localClock(); }
    // The device's local date as "YYYY-MM-DD" (it changes at the player's midnight), or the day
    // fixed for the run (a script's `date`).
    std::string localDate() { return fixedDate_.empty() ? LocalDate::ofClock(localClock()).text() : fixedDate_; }
    void fixDate(std::string day) { fixedDate_ = std::move(day); }
    void injectPointer(const PointerEvent& event) { input_->injectPointer(event); }
    void injectBack() { input_->injectBack(); }
    void injectKey(const KeyPress& key) { input_->injectKey(key); }
    void injectPad(PadButton button) { input_->injectPad(button); }
    PlatformService::LookWishes lookWishes() const { return platform_->lookWishes(); }
    bool screenshot(const std::string& path) { return presenter_->screenshot(path); }
    // Told once, when the run knows whether it is the data folder's one writer (it holds the
    // folder's lock): what a backend keeps there for itself (a window's painted pictures) is
    // written only then, and never by a second copy of the game.
    virtual void dataFolderOwned(bool owned) { (void)owned; }

protected:
    Backend(const char* name, bool keepFrames, bool keepEvents) : name_(name), recording_(keepFrames, keepEvents) {}
    // The backend's parts, given by its constructor: it owns them, so they live as long as it
    // does. A part may be given again later (a sound device that opens after the window).
    void attach(Presenter& presenter, InputService& input, AudioService& audio, PlatformService& platform) {
        presenter_ = &presenter;
        input_ = &input;
        audio_ = &audio;
        platform_ = &platform;
    }
    void attachAudio(AudioService& audio) { audio_ = &audio; }

private:
    const char* name_;
    Recording recording_;
    Presenter* presenter_ = nullptr;
    InputService* input_ = nullptr;
    AudioService* audio_ = nullptr;
    PlatformService* platform_ = nullptr;
    std::string fixedDate_;
};

}  // namespace eng
