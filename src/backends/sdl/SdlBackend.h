// The SDL2 backend: a real window with drawing and screenshots (its presenter), and its input,
// sound and platform services (SdlInput, SdlAudio, SdlPlatform).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SdlArt.h"
#include "backends/sdl/SdlCompositor.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlOptions.h"
#include "backends/sdl/SdlWindowFit.h"
#include "backends/sdl/SdlPlatform.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/SdlViewport.h"
#include "backends/sdl/VsyncJudge.h"
#include "engine/backend/Backend.h"
#include "engine/backend/HeadlessAudio.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class SdlText;
class SdlAudio;

class SdlBackend final : public Backend, public Presenter {
public:
    using Options = SdlOptions;

    // Opens the window; answers nullptr and a one-line reason when there is no display.
    static std::unique_ptr<SdlBackend> create(const Options& options, std::string* error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The presenter.
    Vec2i screenSize() const override { return viewport_.size(); }
    void show(const DrawList& list) override;
    bool screenshot(const std::string& path) override;
    Vec2i windowSize() const override;
    Vec2 toWindow(Vec2 screen) const override { return viewport_.toWindow(screen); }
    std::string rendererFacts() const override;
    // Why the renderer is the one it is (SdlRendererChoice::reason).
    const std::string& rendererReason() const { return rendererReason_; }
    bool prepareNext() override { return art_->prepareNext(); }
    // The pictures painted ahead are written to the data folder only by its one writer.
    void dataFolderOwned(bool owned) override {
        if (art_) art_->allowKeeping(owned);
    }

    // For tests and tools.
    const SdlViewport& viewport() const { return viewport_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SdlArt& art() { return *art_; }
    SdlText& text() { return *text_; }
    const std::string& assetRoot() const { return platform_.assetRoot(); }
    // Full screen on the desktop's resolution, or back to the window (F11).
    void toggleFullscreen();
    bool fullscreen() const;
    // Resizes the window and refits the game area at once.
    void resizeWindow(int width, int height);
    // Writes the window's place for the next start (a window that fits the display only).
    void keepPlace();
    // Where the window opens: the place kept from the last run when it still lies on the
    // display, else SdlWindowFit's; width x height, centred, unless the options fit the display.
    WindowPlace firstPlace();
    // Frames drawn and presented, and frames left as they were because nothing changed.
    std::uint64_t renderedFrames() const { return compositor_->renderedFrames(); }
    std::uint64_t skippedFrames() const { return compositor_->skippedFrames(); }
    // Frames drawn only where they changed, over the picture kept from the frame before.
    std::uint64_t partialFrames() const { return compositor_->partialFrames(); }
    // The picture kept from the last frame, as RGBA bytes (tests compare it with the frame
    // drawn whole); false when there is none.
    bool shownPicture(std::vector<std::uint32_t>& pixels, int& width, int& height) {
        return compositor_->shownPicture(pixels, width, height);
    }
    // Seconds the last drawn frame took (see SdlCompositor::FrameTimes).
    using FrameTimes = SdlCompositor::FrameTimes;
    const FrameTimes& lastFrameTimes() const { return compositor_->lastFrameTimes(); }
    // Pictures kept scaled to a size they are drawn at (SDL's software renderer only).
    std::size_t scaledCopies() const { return compositor_->painter().scaledCopies(); }
    // Whether frames wait on the display's refresh rather than on the frame cap. Vertical sync
    // (when asked for) is turned on with the first frame drawn after the loading.
    bool vsyncActive() const { return vsyncActive_; }

private:
    explicit SdlBackend(Options options);
    bool open(std::string* error);
    // The steps of open(), in order.
    bool startVideo(std::string* error);
    void startPainting();
    bool openWindow(std::string* error);
    bool openText(std::string* error);
    // Every event waiting: the window's own here, the pointer's and the keys' to the input.
    void pumpEvents();
    void dispatch(const SDL_Event& e);
    void windowEvent(const SDL_Event& e);
    void refreshViewport();
    void setWindowIcon();
    // The window's icon, read and cut down on a worker while the window opens (invalid where
    // there are no threads: then it is read when it is set).
    struct WindowIcon {
        SDL_Surface* picture = nullptr;
        std::string why;  // without a picture: why the PNG did not decode (empty: no file)
    };
    // Decodes the icon and cuts it down; touches no window, so any thread may run it.
    static WindowIcon windowIcon(const std::optional<std::string>& png);
    std::future<WindowIcon> icon_;
    void pace(bool skipped, bool quiet, bool loading);
    void rest(std::chrono::steady_clock::time_point until, bool wakeOnInput);

    Options options_;
    SdlPlatform platform_;
    HeadlessAudio silent_;  // until the sound device opens, or when it does not
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererReason_;
    bool vsyncActive_ = false;
    bool vsyncPending_ = false;  // asked for, and turned on once the loading is over
    void startVsync();
    VsyncJudge vsync_{0, 60};
    int unchangedRun_ = 0;  // frames in a row left as they were
    // After a second of frames left as they were (or in which only decorations drifted) the
    // screen is idle, and frames come at the idle rate.
    static constexpr int kIdleAfterFrames = 60;
    static constexpr double kIdleFps = 15;  // well inside the engine's longest frame (0.1 s)
    SdlViewport viewport_;
    SdlInput input_{viewport_, [this] { pumpEvents(); }};
    Vec2i windowed_{0, 0};  // the window's size before it went full screen
    std::unique_ptr<SdlArt> art_;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<SdlAudio> audio_;
    // Made once the window, the renderer and the font are open; goes before them.
    std::unique_ptr<SdlCompositor> compositor_;

    using Clock = std::chrono::steady_clock;
    Clock::time_point lastPresent_{};
    // Whether the window needs the next frame drawn whole (its picture may be gone).
    bool redraw_ = true;
    // Whether the pictures of later screens may be painted ahead (from the first frame after
    // the loading).
    bool restPainting_ = false;
};

}  // namespace eng
