// The headless backend: fixed frame length, a recorded draw list, recorded sounds and links,
// pointer input injected by tests and the script runner. It is a full backend, only windowless,
// made of the services' dummies; a backend that differs only in its screen (the text backend)
// is this one with a presenter of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/HeadlessAudio.h"
#include "engine/backend/HeadlessInput.h"
#include "engine/backend/HeadlessPlatform.h"
#include "engine/backend/HeadlessPresenter.h"

namespace eng {

class HeadlessBackend : public Backend {
public:
    // assetRoot empty: defaultAssetFolder().
    explicit HeadlessBackend(std::string assetRoot = {});
    // The same backend under another name, showing its frames through `screen`.
    HeadlessBackend(const char* name, std::unique_ptr<HeadlessPresenter> screen, std::string assetRoot = {});

    // Set-up.
    void setFrameSeconds(double seconds) { platform_.setFrameSeconds(seconds); }
    void setScreenSize(Vec2i size) { screen_->setScreenSize(size); }
    void setLocale(std::string locale) { platform_.setLocale(std::move(locale)); }
    void setDataDirectory(std::string dir) { platform_.setDataDirectory(std::move(dir)); }
    // Local wall clock at the first frame, in seconds since 1970 (local time).
    void setLocalClock(std::int64_t seconds) { platform_.setLocalClock(seconds); }
    const std::string& assetRoot() const { return platform_.assetRoot(); }

    // Input for the next frame, in screen pixels.
    void pointerDown(Vec2 screen) { input_.injectPointer({PointerEvent::Type::Down, screen}); }
    void pointerMove(Vec2 screen) { input_.injectPointer({PointerEvent::Type::Move, screen}); }
    void pointerUp(Vec2 screen) { input_.injectPointer({PointerEvent::Type::Up, screen}); }
    void pressBack() { input_.injectBack(); }
    // The window loses the focus before the next frame: a held pointer is let go unreleased.
    void loseFocus() { input_.loseFocus(); }
    void requestQuit() { input_.requestQuit(); }

    // What happened: the recording's, for short.
    const DrawList& lastFrame() const { return recording().lastFrame(); }
    std::uint64_t framesPresented() const { return recording().framesPresented(); }
    const std::vector<SoundRequest>& sounds() const { return recording().sounds(); }
    const std::vector<std::uint64_t>& stops() const { return recording().stops(); }
    std::vector<std::string> takePlayed() { return recording().takePlayed(); }
    void forgetSounds() { recording().forgetSounds(); }
    const std::vector<std::string>& openedUrls() const { return recording().openedUrls(); }
    void setRecordDrawList(bool record) { recording().setKeepFrames(record); }

private:
    std::unique_ptr<HeadlessPresenter> screen_;
    HeadlessInput input_;
    HeadlessAudio audio_;
    HeadlessPlatform platform_;
};

}  // namespace eng
