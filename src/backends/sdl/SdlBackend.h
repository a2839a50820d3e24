// The SDL2 backend: a real window with drawing and screenshots (its presenter), and its input,
// sound and platform services (SdlInput, SdlAudio, SdlPlatform).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/SdlArt.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlPlatform.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/SdlViewport.h"
#include "backends/sdl/VsyncJudge.h"
#include "engine/backend/Backend.h"
#include "engine/backend/HeadlessAudio.h"

#include <SDL_rect.h>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class SdlText;
class SdlAudio;

class SdlBackend final : public Backend, public Presenter {
public:
    struct Options {
        int width = 540;  // window size in window units (points on high-density screens)
        int height = 960;
        std::string title = "Tessarine";
        std::string assetRoot;              // empty: defaultAssetFolder()
        std::string dataDir;                // empty: desktopDataFolder() on Linux, else the SDL preference path
        std::string locale;                 // empty: the language the system prefers
        const ArtCatalogue* art = nullptr;  // the sprites' pictures (none: plain rectangles)
        double fixedFrameSeconds = 0;       // > 0: every frame lasts exactly this (scripted runs)
        bool vsync = true;
        int maxFps = 60;      // without vsync, frames are paced to this (0: as fast as possible)
        bool hidden = false;  // no visible window (tests)
        bool audio = true;
        // A frame whose draw list matches the last one drawn is not drawn again: the window
        // keeps its picture and the loop rests until the next frame is due.
        bool skipUnchanged = true;
        // Keep the frames, sounds and links for reading back (scripted runs), as the
        // headless backend does.
        bool record = false;
        // Keep the painted pictures in the data folder (ArtCache) and read them back at the
        // next start, rather than paint them on every start.
        bool keepArt = false;
    };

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
    bool prepareNext() override { return art_->prepareNext(); }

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
    // Frames drawn and presented, and frames left as they were because nothing changed.
    std::uint64_t renderedFrames() const { return rendered_; }
    std::uint64_t skippedFrames() const { return skipped_; }
    // Frames drawn only where they changed, over the picture kept from the frame before.
    std::uint64_t partialFrames() const { return partial_; }
    // The picture kept from the last frame, as RGBA bytes (tests compare it with the frame
    // drawn whole); false when there is none.
    bool shownPicture(std::vector<std::uint32_t>& pixels, int& width, int& height);
    // Seconds the last drawn frame took: drawing it into the window's back buffer (the
    // renderer's queue carried out), and presenting it (the copy to the display server and any
    // wait for vertical sync).
    struct FrameTimes {
        double draw = 0, present = 0;
    };
    const FrameTimes& lastFrameTimes() const { return times_; }
    // Pictures kept scaled to a size they are drawn at (SDL's software renderer only).
    std::size_t scaledCopies() const;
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
    // Where the camera's view lands in the game area (its place in the window): world units to
    // window pixels, y down.
    struct View {
        SDL_Rect vp{};
        float left = 0, top = 0, sx = 0, sy = 0;  // world
        float height = 0;                         // screen: the game area's height in pixels
    };
    View view(const DrawList& list) const;
    // An item's rectangle in window pixels, with a negative width or height turned into a flip.
    static SDL_FRect placed(const DrawItem& item, const View& v, int& flip);
    static float textPixels(const DrawItem& item, const View& v);
    // A text item's texture and where it is drawn in its box `d`; null when it draws nothing.
    const SdlText::Rendered* placeText(const DrawItem& item, const SDL_FRect& d, float px, SDL_FRect& at);
    // Every pixel an item may touch, in the game area's pixels.
    SDL_Rect reach(const DrawItem& item, const View& v);
    // Draws the list, or only `area` of it (the game area's pixels) over the picture kept,
    // from item `from` up (an item that hides everything under it in the area).
    void render(const DrawList& list, const SDL_Rect* area, std::size_t from, std::size_t to = SIZE_MAX,
                bool onBase = false);
    // Items that hide what is under them: a picture with no transparent pixel at full alpha,
    // or the body of a nine-slice whose middle has none. `rect`: the game area's pixels hidden.
    struct Cover {
        std::size_t index;
        SDL_Rect rect;
    };
    void findCovers(const DrawList& list);
    // Whether `item` is such a picture and leaves no pixel of `r` (the game area's pixels)
    // uncovered, on either renderer.
    bool hides(const DrawItem& item, const View& v, const SDL_Rect& r);
    // The topmost item that hides the whole game area, or 0: a whole frame is drawn from it up.
    std::size_t wholeCover(const DrawList& list);
    // Keeps the base picture of the frame being drawn (see keepBase in the source) up to date.
    void keepBase(const DrawList& list);
    // After a frame: how long each item has been drawn the same.
    void countAges(const DrawList& list);
    // Draws `area` again, each part of it from the topmost of the first `covers` covers over it.
    void drawArea(const DrawList& list, const SDL_Rect& area, std::size_t covers);
    // Where a nine-slice is cut, in window pixels; false when it has no middle.
    static bool nineSliceCuts(const SdlArt::Texture& tex, const SDL_FRect& d, float (&xs)[4], float (&ys)[4]);
    // One function per kind of draw item; `d` is the item's rectangle in window pixels.
    void drawText(const DrawItem& item, const SDL_FRect& d, float pixels);
    // A sprite or a particle: its picture, or a plain rectangle when it has none.
    void drawSprite(const DrawItem& item, const SDL_FRect& d, int flip, const SdlArt::Texture* tex);
    void drawRect(const DrawItem& item, const SDL_FRect& d, float fill);
    void drawNineSlice(const SdlArt::Texture& tex, const SDL_FRect& d, float fill);
    // The areas where `list` differs from the frame on screen; false when drawing it whole
    // costs less. onlyAmbient: every change is a drifting decoration's.
    bool changedAreas(const DrawList& list, std::vector<SDL_Rect>& out, bool& onlyAmbient);
    // Whether the picture of the last frame is still there to draw over.
    bool keepCanvas();
    // `opaque`: the source pixels have no transparent one (see SdlArt::Texture::opaque).
    void copy(const SdlArt::Texture& tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, bool opaque);
    // The part `src` of a picture scaled to w x h with `tint` (0xRRGGBBAA) baked in, kept from
    // its second use on (software renderer); null while there is none.
    SDL_Texture* scaledCopy(const SdlArt::Texture& tex, const SDL_Rect& src, int w, int h, std::uint32_t tint);
    bool sameAsLastDrawn(const DrawList& list) const;
    void keepLastDrawn(const DrawList& list);
    void pace(bool skipped, bool quiet, bool loading);
    void rest(std::chrono::steady_clock::time_point until, bool wakeOnInput);

    Options options_;
    SdlPlatform platform_;
    HeadlessAudio silent_;  // until the sound device opens, or when it does not
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsyncActive_ = false;
    bool vsyncPending_ = false;  // asked for, and turned on once the loading is over
    void startVsync();
    // The software renderer draws into the window's own pixels, which stay between frames (as
    // a web page's canvas does when it keeps its drawing buffer); other renderers draw into a
    // canvas texture that is copied to the window.
    bool retained_ = false;
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;
    bool canvasFailed_ = false;
    std::vector<SDL_Rect> areas_;
    std::vector<SDL_Rect> presented_;  // the same areas in window pixels
    // Decorations left where they were drawn (the new list's index, the shown list's), and the
    // list the screen shows with them.
    std::vector<std::pair<std::size_t, std::size_t>> held_;
    DrawList shown_;
    const SDL_Rect* area_ = nullptr;  // the area being drawn again, while render() runs
    std::vector<Cover> covers_;       // of the frame being drawn, lowest first
    std::vector<SDL_Rect> reach_;     // every item's reach() in the frame being drawn
    bool touchOnly_ = false;          // render() only marks the scaled copies it would use
    std::vector<int> ages_;           // frames each item of the last frame has been the same
    // The base: items [baseFrom_, baseTo_) composed inside their cover's rectangle.
    SDL_Texture* base_ = nullptr;
    int baseW_ = 0, baseH_ = 0;
    bool baseValid_ = false, intoBase_ = false;
    std::size_t baseFrom_ = 0, baseTo_ = 0;
    SDL_Rect baseRect_{};
    std::vector<DrawItem> baseItems_;
    std::vector<std::string> baseSprites_;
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
    // SDL's software renderer scales pictures pixel by pixel on every copy; pictures drawn at
    // the same size frame after frame are scaled once and kept.
    struct ScaledCopies;
    std::unique_ptr<ScaledCopies> scaled_;

    using Clock = std::chrono::steady_clock;
    Clock::time_point lastPresent_{};
    // The last frame drawn (its sprite names too, in case a sprite is replaced at the same
    // address), the game area it was drawn in, and whether the window needs it drawn again.
    DrawList last_;
    std::vector<std::string> lastSprites_;
    std::array<int, 6> lastArea_{};
    bool havePresented_ = false;
    bool redraw_ = true;
    std::uint64_t rendered_ = 0, skipped_ = 0, partial_ = 0;
    FrameTimes times_;
};

}  // namespace eng
