// The headless backend: fixed frame length, a recorded draw list, recorded sounds and links,
// pointer input injected by tests and the script runner. It is a full backend, only windowless.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"

namespace eng {

class HeadlessBackend final : public Backend {
public:
    // assetRoot empty: defaultAssetFolder().
    explicit HeadlessBackend(std::string assetRoot = {});

    double beginFrame(FrameInput& input) override;
    Vec2i screenSize() const override { return screen_; }
    double frameSeconds() const override { return frameSeconds_; }
    std::optional<std::string> readAsset(const std::string& path) override;
    std::string dataDirectory() override;
    std::string dataDirectoryRefused() override;
    std::string preferredLocale() override { return locale_; }
    std::int64_t localClock() override;
    const char* name() const override { return "headless"; }
    void injectPointer(const PointerEvent& event) override { queue_.push_back(event); }
    void injectBack() override { back_ = true; }

    // Set-up.
    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    void setScreenSize(Vec2i size) { screen_ = size; }
    void setLocale(std::string locale) { locale_ = std::move(locale); }
    void setDataDirectory(std::string dir) {
        dataDir_ = std::move(dir);
        dataRefused_.clear();
    }
    // Local wall clock at the first frame, in seconds since 1970 (local time).
    void setLocalClock(std::int64_t seconds) { clockStart_ = seconds; }
    const std::string& assetRoot() const { return assetRoot_; }

    // Input for the next frame, in screen pixels.
    void pointerDown(Vec2 screen) { queue_.push_back({PointerEvent::Type::Down, screen}); }
    void pointerMove(Vec2 screen) { queue_.push_back({PointerEvent::Type::Move, screen}); }
    void pointerUp(Vec2 screen) { queue_.push_back({PointerEvent::Type::Up, screen}); }
    void pressBack() { back_ = true; }
    // The window loses the focus before the next frame: a held pointer is let go unreleased.
    void loseFocus() { lost_ = true; }
    void requestQuit() { quit_ = true; }

    // What happened: the recording's, for short.
    const DrawList& lastFrame() const { return recording().lastFrame(); }
    std::uint64_t framesPresented() const { return recording().framesPresented(); }
    const std::vector<SoundRequest>& sounds() const { return recording().sounds(); }
    const std::vector<std::uint64_t>& stops() const { return recording().stops(); }
    std::vector<std::string> takePlayed() { return recording().takePlayed(); }
    void forgetSounds() { recording().forgetSounds(); }
    const std::vector<std::string>& openedUrls() const { return recording().openedUrls(); }
    void setRecordDrawList(bool record) { recording().setKeepFrames(record); }
    bool wantsDrawList() const override { return recording().keepsFrames(); }

protected:
    // Nothing to show or play: the recording is all there is.
    void show(const DrawList&) override {}
    void play(const SoundRequest&) override {}
    void silence(std::uint64_t) override {}
    void openLink(const std::string&) override {}

private:
    std::string assetRoot_;
    std::string dataDir_;
    std::string dataRefused_;  // why the default folder must not be written
    std::string locale_ = "en_US";
    Vec2i screen_{1080, 1920};
    double frameSeconds_ = 1.0 / 60.0;
    double elapsed_ = 0;
    std::int64_t clockStart_ = 1767262542;  // 2026-01-01 10:15:42
    std::deque<PointerEvent> queue_;
    bool back_ = false;
    bool lost_ = false;
    bool quit_ = false;
};

}  // namespace eng
