// The SDL2 backend: the window, its events and frame pacing (the drawing is SdlCompositor's);
// input, sound and the platform are its services' (SdlInput, SdlAudio, SdlPlatform).
#include "backends/sdl/SdlBackend.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <sstream>
#include <system_error>
#include <thread>

#include "backends/sdl/FrameSchedule.h"
#include "backends/sdl/PngFile.h"
#include "backends/sdl/QuietStderr.h"
#include "backends/sdl/SdlArt.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlRendererChoice.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/SdlWindowFit.h"
#include "engine/backend/BuildId.h"
#include "engine/backend/DataFolder.h"
#include "engine/core/StartupTrace.h"
#include "engine/services/DataFile.h"

namespace eng {
namespace {

#ifdef __GLIBC__
constexpr int kOwnMappingBytes = 32 * 1024;
#endif

// The installed icon's picture, so that the window and the desktop's menus show the same; the
// window gets it at the size window managers show, since the display server is sent every
// pixel of it (a quarter of a megabyte at full size, several milliseconds of the start-up).
constexpr const char* kIconPath = "icons/tessarine-256.png";
constexpr int kWindowIconSide = 64;

}  // namespace

std::unique_ptr<Backend> openSdlBackend(const SdlOptions& options, std::string* error) {
    return SdlBackend::create(options, error);
}

std::unique_ptr<SdlBackend> SdlBackend::create(const Options& options, std::string* error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend(options));
    if (!b->open(error)) return nullptr;
    return b;
}

SdlBackend::SdlBackend(Options options)
    : Backend("sdl", options.record, options.record),
      options_(std::move(options)),
      platform_({options_.assetRoot, options_.dataDir, options_.locale, options_.fixedFrameSeconds}) {
    attach(*this, input_, silent_, platform_);
}

bool SdlBackend::open(std::string* error) {
    if (!startVideo(error)) return false;
    startPainting();
    if (!openWindow(error)) return false;
    if (!openText(error)) return false;
    if (options_.audio) {
        audio_ = std::make_unique<SdlAudio>([this](const std::string& path) { return readAsset(path); });
        attachAudio(*audio_);
    }
    traceStartup("sound open");
    return true;
}

namespace {

// Without a display SDL settles for a driver that shows nothing; unless someone asked for it,
// there is no window to play in.
bool showsNothing() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && *asked);
}

int startVideoOnce() {
    QuietStderr quiet;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace

bool SdlBackend::startVideo(std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL's software renderer draws into the window's own pixels; shown through a GPU texture
    // (SDL's default on X11) they cost an upload and an OpenGL frame on top.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int started = startVideoOnce();
    if (started == 0 && showsNothing()) {
        // Once a window with a GL renderer has closed in this process, the display sometimes
        // cannot be reached again at the first try (a few times in a hundred); the second
        // try finds it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        started = startVideoOnce();
    }
    if (started != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    traceStartup("video started");
    sdlStarted_ = true;
    return true;
}

void SdlBackend::startPainting() {
    // The pictures are painted on worker threads from here: they touch no SDL state, and the
    // window, renderer, font and sound device take longer to open than the painting takes, so
    // the first screen seldom waits for a picture. Not before the video start: it may fork a
    // helper (the session bus's launcher), and a child forked while other threads hold locks
    // can hang before it runs the helper (seen under the address sanitizer).
    art_ = std::make_unique<SdlArt>(options_.art, [this](const std::string& path) { return readAsset(path); });
    std::optional<ArtCache> keep;
#ifndef __EMSCRIPTEN__
    // Painted once, read back at every later start: with nothing left to paint, no worker
    // competes with the window and the renderer for the processor while they open. Not in a
    // folder that may be someone else's.
    if (options_.keepArt && options_.art) {
        std::string key = ArtCache::keyFor(*options_.art, executableBuildId());
        if (!key.empty() && dataDirectoryRefused().empty())
            keep.emplace((std::filesystem::path(dataDirectory()) / kArtCacheFileName).string(), std::move(key));
    }
#endif
    // Only what the loading and home screens show is painted before them: the rest once the
    // home screen is up (see show), while the player looks at it.
    art_->paintAhead(std::move(keep), true);
#ifndef __EMSCRIPTEN__
    // The icon too (a browser page has neither threads nor a window icon to wait for).
    try {
        icon_ = std::async(std::launch::async, [this] { return windowIcon(readAsset(kIconPath)); });
    } catch (const std::system_error&) {
        // No thread to be had: the icon is read when it is set.
    }
#endif
}

namespace {
// The window's place at the last close, in the data folder: "x y width height".
constexpr const char* kPlaceFile = "window.place";

std::string placeFile(const std::string& folder) { return (std::filesystem::path(folder) / kPlaceFile).string(); }
}  // namespace

WindowPlace SdlBackend::firstPlace() {
    WindowPlace asked{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                      std::max(options_.width, 1), std::max(options_.height, 1)};
    SDL_Rect usable{};
    if (!options_.fitDisplay || SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked;
    const WindowPlace display{usable.x, usable.y, usable.w, usable.h};
    DataFile::Contents kept = DataFile::read(placeFile(dataDirectory()), 256);
    WindowPlace last;
    std::istringstream in(kept.bytes);
    if (kept.state == DataFile::Contents::State::Read && in >> last.x >> last.y >> last.width >> last.height &&
        SdlWindowFit::stillFits(last, display))
        return last;
    return SdlWindowFit::first(display);
}

void SdlBackend::keepPlace() {
    if (!options_.fitDisplay || !window_ || !dataDirectoryRefused().empty()) return;
    // A full-screen or maximised window is not the size to come back to.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED))
        return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    const std::string why = DataFile::writeAtomically(
        placeFile(dataDirectory()),
        std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(w) + ' ' + std::to_string(h) + '\n');
    if (!why.empty()) std::fprintf(stderr, "tessarine: the window's place is not kept: %s\n", why.c_str());
}

bool SdlBackend::openWindow(std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    if (showsNothing()) {
        if (error) *error = "no display to open a window on";
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    const WindowPlace place = firstPlace();
    SdlRendererChoice choice(options_.renderer);
    auto makeWindow = [&](Uint32 extra) {
        return SDL_CreateWindow(options_.title.c_str(), place.x, place.y, place.width, place.height, flags | extra);
    };
    window_ = makeWindow(choice.windowFlags());
    // Without OpenGL there is nothing to ask: the window SDL's own choice draws in.
    if (!window_ && choice.windowFlags() != 0) window_ = makeWindow(0);
    if (!window_) return fail("cannot open a window");
    traceStartup("window open");
    input_.setWindow(SDL_GetWindowID(window_));
    SDL_SetWindowMinimumSize(window_, 180, 240);
    // Without vertical sync until the loading is over: the loading screen's frames are not
    // held to the display's rate (a present that waits for the refresh held the home screen
    // up to a refresh period after the loading screen's frame). See startVsync.
    renderer_ = choice.make(window_);
#ifdef __EMSCRIPTEN__
    // A page without WebGL draws through the window's surface, which has the window's size in
    // CSS pixels, while a window for the screen's pixels has a canvas three times as large: the
    // picture would fill its top-left corner. A window of CSS pixels has a canvas of the same
    // size, which the page stretches over itself.
    if (!renderer_ && (flags & SDL_WINDOW_ALLOW_HIGHDPI)) {
        SDL_DestroyWindow(window_);
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options_.width, 1), std::max(options_.height, 1),
                                   flags & ~static_cast<Uint32>(SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) return fail("cannot open a window");
        input_.setWindow(SDL_GetWindowID(window_));
    }
#endif
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail("cannot create a renderer");
    rendererReason_ = choice.reason();
    traceStartup("renderer made: " + rendererFacts());
    vsyncPending_ = options_.vsync;
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    vsync_ = VsyncJudge(SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0,
                        options_.maxFps);
#ifndef __EMSCRIPTEN__
    // A page has no window icon: its icons are the web app manifest's.
    setWindowIcon();
#endif
    refreshViewport();
    traceStartup("icon set");

    art_->useRenderer(renderer_);
    return true;
}

bool SdlBackend::openText(std::string* error) {
    // Every screen is text and buttons: without a font there is no game to show.
    const char* fontPath = "fonts/DejaVuSans-Bold.ttf";
    std::optional<std::string> font = readAsset(fontPath);
    std::string why = font ? SdlText::checkFont(*font) : "not found under " + assetRoot();
    if (!why.empty()) {
        if (error) *error = std::string(fontPath) + ": " + why;
        return false;
    }
    text_ = std::make_unique<SdlText>(renderer_, std::move(*font));
    traceStartup("font open");
    compositor_ = std::make_unique<SdlCompositor>(window_, renderer_, *art_, *text_, options_.skipUnchanged);
    return true;
}

SdlBackend::~SdlBackend() {
    // A window that never opened still has its icon's worker to wait for.
    if (icon_.valid())
        if (SDL_Surface* icon = icon_.get().picture) SDL_FreeSurface(icon);
    compositor_.reset();
    // The sound device plays out what it holds before it closes (about 50 ms with SDL's dummy
    // driver): it closes on a thread of its own while the renderer, the window and the video
    // go.
    std::thread sound;
#ifndef __EMSCRIPTEN__
    if (audio_ && audio_->ok()) {
        try {
            sound = std::thread([a = audio_.get()] { a->closeDevice(); });
        } catch (const std::system_error&) {
            // No thread to be had: it closes below.
        }
    }
#endif
    text_.reset();
    art_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    traceStartup("renderer closed");
    keepPlace();
    if (window_) SDL_DestroyWindow(window_);
    // The video goes while the sound device is still closing: the two share no state, and
    // the sound subsystem itself quits only after the join.
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    traceStartup("video closed");
    if (sound.joinable()) sound.join();
    attachAudio(silent_);
    audio_.reset();
    traceStartup("sound closed");
}

void SdlBackend::refreshViewport() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    viewport_.update({dw, dh}, {ww, wh});
}

SdlBackend::WindowIcon SdlBackend::windowIcon(const std::optional<std::string>& png) {
    WindowIcon icon;
    if (!png) return icon;
    SDL_Surface* full = PngFile::decode(*png, &icon.why);
    if (!full || full->w <= kWindowIconSide) {
        icon.picture = full;
        return icon;
    }
    SDL_Surface* src = SDL_ConvertSurfaceFormat(full, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(full);
    if (!src) {
        icon.why = SDL_GetError();
        return icon;
    }
    const int h = std::max(1, src->h * kWindowIconSide / src->w);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, kWindowIconSide, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (small && SDL_SoftStretchLinear(src, nullptr, small, nullptr) != 0) {
        SDL_FreeSurface(small);
        small = nullptr;
    }
    if (!small) icon.why = SDL_GetError();
    SDL_FreeSurface(src);
    icon.picture = small;
    return icon;
}

void SdlBackend::setWindowIcon() {
    WindowIcon icon = icon_.valid() ? icon_.get() : windowIcon(readAsset(kIconPath));
    if (!icon.picture) {
        const char* root = assetRoot().c_str();
        if (icon.why.empty())
            std::fprintf(stderr, "window icon: %s cannot be read under %s\n", kIconPath, root);
        else
            std::fprintf(stderr, "window icon: %s under %s: %s\n", kIconPath, root, icon.why.c_str());
        return;
    }
    SDL_SetWindowIcon(window_, icon.picture);
    SDL_FreeSurface(icon.picture);
}

bool SdlBackend::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlBackend::toggleFullscreen() {
    // The desktop's own resolution: no mode change, and the game area is letterboxed as ever.
    // The window's size is put back by hand: not every display server remembers it.
    bool leaving = fullscreen();
    if (!leaving) SDL_GetWindowSize(window_, &windowed_.x, &windowed_.y);
    if (SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        std::fprintf(stderr, "full screen: %s\n", SDL_GetError());
    if (leaving && windowed_.x > 0) SDL_SetWindowSize(window_, windowed_.x, windowed_.y);
    SDL_PumpEvents();
    refreshViewport();
    redraw_ = true;
}

void SdlBackend::resizeWindow(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    SDL_PumpEvents();
    refreshViewport();
}

// ---- events ----

void SdlBackend::pumpEvents() {
    refreshViewport();
    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatch(e);
}

void SdlBackend::dispatch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT: windowEvent(e); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) toggleFullscreen();
            input_.handle(e);
            break;
        default: input_.handle(e); break;
    }
}

void SdlBackend::windowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: input_.requestQuit(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            refreshViewport();
            redraw_ = true;
            break;
        // The window's picture may be gone: the next frame is drawn whatever it holds.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: redraw_ = true; break;
        // A finger or button held now is let go without a release: what it dragged goes back
        // rather than staying where it was when the window went away.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: input_.loseFocus(); break;
        default: break;
    }
}

// ---- drawing ----

void SdlBackend::startVsync() {
    vsyncPending_ = false;
    // SDL_RENDER_VSYNC=0 in the environment still turns it off.
    if (!SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE) || SDL_RenderSetVSync(renderer_, 1) != 0) return;
    // Some renderers report vertical sync where nothing waits; the judge finds them out.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsyncActive_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void SdlBackend::show(const DrawList& list) {
    if (vsyncPending_ && !list.loading) startVsync();
    const SdlCompositor::Shown shown = compositor_->show(list, viewport_, redraw_, unchangedRun_ >= kIdleAfterFrames);
    if (!shown.drawn) {
        ++unchangedRun_;
        pace(true, true, list.loading);
        return;
    }
    // Decorations drifting on their own do not end the quiet: once the screen has been quiet
    // for a second they move at the idle frame rate.
    if (shown.ambientOnly)
        ++unchangedRun_;
    else
        unchangedRun_ = 0;
    const std::uint64_t rendered = compositor_->renderedFrames();
#ifdef __GLIBC__
    // The window makes a text texture whenever a score counts up, and a GL driver on the CPU
    // takes and gives back blocks of 64 kB every frame. Left to itself the allocator soon
    // serves blocks of those sizes from the heap, where the longer-lived ones among them keep
    // the freed room from going back: the window grew by 10 MiB over ten games. Blocks from
    // this size up are mapped on their own and go back to the system when freed. Only from
    // the first frame on: the driver's start (its context, its first compiled shaders) takes
    // and frees about 400 such blocks once, and mapping each of them on its own made the
    // renderer about 15 ms slower to create.
    if (rendered == 1) mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    if (!list.loading && !restPainting_) {
        restPainting_ = true;
        art_->paintTheRest();
    }
    if (rendered <= 8)
        traceStartup("frame " + std::to_string(rendered) + (list.loading ? " presented, loading" : " presented"));
    redraw_ = false;
    pace(false, shown.ambientOnly, list.loading);
}

void SdlBackend::rest(Clock::time_point until, bool wakeOnInput) {
    // Waiting on the event queue rather than sleeping: events are taken in as they come, and
    // after a frame left as it was, a press ends the rest at once.
    SDL_Event e;
    // The queue is waited on in whole milliseconds, the last part of one slept (no events come
    // in during it, and nothing spins): the frame starts on time, not up to a millisecond late.
    const Clock::duration asked = until - Clock::now();
    for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
        // A clock that goes back while it rests leaves no more to wait than was asked.
        until = std::min(until, now + asked);
        auto left = std::chrono::floor<std::chrono::milliseconds>(until - now).count();
        if (left < 1) {
            std::this_thread::sleep_until(until);
            return;
        }
        if (SDL_WaitEventTimeout(&e, static_cast<int>(left)) == 0) continue;
        dispatch(e);
        if (wakeOnInput && (input_.waiting() || redraw_)) return;
    }
}

void SdlBackend::pace(bool skipped, bool quiet, bool loading) {
    Clock::time_point now = Clock::now();
    const bool idle = quiet && unchangedRun_ >= kIdleAfterFrames;
    if (vsyncActive_ && !skipped && !idle) {
        // Presents that wait for the display's refresh come no faster than it refreshes; a run
        // of them that comes faster means nothing waits after all, and the frame cap takes over.
        // A display that does not say how fast it refreshes is judged at the frame cap's rate,
        // and once judged, held to it: a virtual display's refresh is a timer of whole
        // milliseconds (16 ms, 62.5 frames a second, under Xvfb).
        if (vsync_.presented(std::chrono::duration<double>(now.time_since_epoch()).count())) {
            if (vsync_.refreshKnown() || !vsync_.judged() || options_.maxFps <= 0) {
                lastPresent_ = now;
                return;
            }
        } else {
            std::fprintf(stderr,
                         "window: vertical sync does not wait (presents came faster than every %.1f ms); "
                         "frames are paced to %d per second\n",
                         1000 * vsync_.period(), options_.maxFps);
            vsyncActive_ = false;
        }
    } else if (vsyncActive_) {
        vsync_.interrupted();
    }
    // A frame left as it was has no present to wait in; it rests the length of a frame. After
    // a second of frames left as they were the screen is idle, and frames come less often
    // until something changes: input still ends a rest at once, and the game's clock follows
    // the real time that passed.
    double fps = idle ? std::min<double>(kIdleFps, options_.maxFps) : options_.maxFps;
    // While scenes load, the next frame comes at once: the loading screen is not held to the
    // frame rate, and its frames left as they were cost next to nothing.
    if (fps > 0 && lastPresent_ != Clock::time_point{} && !loading) {
        auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        const Clock::time_point due = FrameSchedule::due(lastPresent_, now, frame);
        if (now < due) {
            rest(due, quiet);
            now = Clock::now();
            if (now < due) {
                // Woken by input: the next frame is timed from here.
                lastPresent_ = now;
                return;
            }
        }
        // A frame that ran late starts the next one from now, not from a missed schedule.
        lastPresent_ = FrameSchedule::shown(due, now, frame);
        return;
    }
    lastPresent_ = now;
}

bool SdlBackend::screenshot(const std::string& path) { return compositor_->screenshot(path, viewport_); }

// ---- for the host ----

Vec2i SdlBackend::windowSize() const {
    Vec2i size{0, 0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

std::string SdlBackend::rendererFacts() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return {};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::string facts = std::string(info.name) + " at " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
    return rendererReason_.empty() ? facts : facts + " (" + rendererReason_ + ")";
}

}  // namespace eng
