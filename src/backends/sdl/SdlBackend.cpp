// The SDL2 backend: the window, letterboxed drawing and its pacing; input, sound and the
// platform are its services' (SdlInput, SdlAudio, SdlPlatform).
#include "backends/sdl/SdlBackend.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
#include <system_error>
#include <thread>
#include <unordered_map>

#include "backends/sdl/PngFile.h"
#include "backends/sdl/QuietStderr.h"
#include "backends/sdl/SdlArt.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlText.h"
#include "engine/backend/BuildId.h"
#include "engine/backend/DataFolder.h"
#include "engine/core/StartupTrace.h"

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

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Items fainter than this are not drawn: blended or added, they would move no pixel by more
// than 3 levels of 255. The board keeps its idle tiles at alpha 0.01, over a hundred of them,
// which cost the software renderer more than everything else on the board.
constexpr float kInvisibleAlpha = 3.5f / 255;

// Multiplies a picture's pixels by a tint, as SDL's blitter modulates them on the way (the
// same integer rounding), so that a copy baked with its tint is blitted without modulation.
void bakeTint(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    const SDL_PixelFormat* f = s->format;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            auto scaled = [p](Uint32 mask, Uint8 shift, Uint8 by) {
                Uint32 v = (p & mask) >> shift;
                return ((v * by / 255) << shift) & mask;
            };
            row[x] = scaled(f->Rmask, f->Rshift, r) | scaled(f->Gmask, f->Gshift, g) | scaled(f->Bmask, f->Bshift, b) |
                     scaled(f->Amask, f->Ashift, a);
        }
    }
}

void tint(SDL_Texture* t, const Color& c, bool additive) {
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
    SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

bool sameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.space == b.space && a.sprite == b.sprite && a.rect == b.rect && a.color == b.color &&
           a.fill == b.fill && a.additive == b.additive && a.fontSize == b.fontSize && a.align == b.align &&
           a.text == b.text;
}

}  // namespace

struct SdlBackend::ScaledCopies {
    struct Key {
        const SDL_Surface* pixels;
        int sx, sy, sw, sh, w, h;
        Uint32 tint;  // the colour and alpha modulation baked in, 0xRRGGBBAA
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = std::hash<const void*>{}(k.pixels);
            for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ static_cast<std::size_t>(v);
            return h * 1000003u ^ k.tint;
        }
    };
    struct Copy {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
        int uses = 0;  // frames it was drawn in, until it is made
    };
    // Copies not drawn for this many frames are let go; all of them together stay under the
    // pixel budget (about 32 MB). Copies no longer on the screen make room for new ones, the
    // ones drawn least lately first; the ones on it are kept (the background's copy, drawn
    // only where something passes over it, would be scaled again at tens of milliseconds).
    static constexpr std::uint64_t kKeepFrames = 120;
    static constexpr std::size_t kBudgetPixels = 8u << 20;
    // Copies made in one frame come to about this many pixels at most (a few milliseconds of
    // scaling); the rest are made in the frames after, drawn as they are meanwhile. One copy
    // bigger than that may always be made, alone in its frame.
    static constexpr std::size_t kMadePerFrame = 1u << 20;

    std::unordered_map<Key, Copy, KeyHash> copies;
    std::size_t pixels = 0;
    std::uint64_t madeFrame = 0;
    std::size_t madePixels = 0;  // made in frame madeFrame
    std::uint64_t looked = 0;    // the last frame whose pictures on the screen were all marked

    ~ScaledCopies() { clear(); }
    void clear() {
        for (auto& [key, c] : copies)
            if (c.texture) SDL_DestroyTexture(c.texture);
        copies.clear();
        pixels = 0;
    }
    static std::size_t size(const Key& k) { return static_cast<std::size_t>(k.w) * static_cast<std::size_t>(k.h); }
    using Entry = std::unordered_map<Key, Copy, KeyHash>::iterator;
    Entry drop(Entry it) {
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
            pixels -= size(it->first);
        }
        return copies.erase(it);
    }
    // After every picture on the screen has been marked as drawn in `frame`.
    void sweep(std::uint64_t frame) {
        looked = frame;
        for (auto it = copies.begin(); it != copies.end();)
            it = frame - it->second.lastFrame > kKeepFrames ? drop(it) : std::next(it);
    }
    // Whether a copy of `key` may be made in `frame`: within this frame's share, and within
    // the budget once copies not drawn since the screen was last looked over are let go.
    bool mayMake(const Key& key, std::uint64_t frame) {
        const std::size_t need = size(key);
        if (madeFrame != frame) {
            madeFrame = frame;
            madePixels = 0;
        }
        if (madePixels > 0 && madePixels + need > kMadePerFrame) return false;
        if (pixels + need > kBudgetPixels) {
            std::vector<Entry> old;
            for (auto it = copies.begin(); it != copies.end(); ++it)
                if (it->second.texture && it->second.lastFrame < looked) old.push_back(it);
            std::sort(old.begin(), old.end(),
                      [](const Entry& a, const Entry& b) { return a->second.lastFrame < b->second.lastFrame; });
            for (std::size_t k = 0; k < old.size() && pixels + need > kBudgetPixels; ++k) drop(old[k]);
            if (pixels + need > kBudgetPixels) return false;
        }
        madePixels += need;
        return true;
    }
};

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
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
           !(asked && *asked);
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
    art_->paintAhead(std::move(keep));
#ifndef __EMSCRIPTEN__
    // The icon too (a browser page has neither threads nor a window icon to wait for).
    try {
        icon_ = std::async(std::launch::async, [this] { return windowIcon(readAsset(kIconPath)); });
    } catch (const std::system_error&) {
        // No thread to be had: the icon is read when it is set.
    }
#endif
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
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options_.width, 1), std::max(options_.height, 1), flags);
    if (!window_) return fail("cannot open a window");
    traceStartup("window open");
    input_.setWindow(SDL_GetWindowID(window_));
    SDL_SetWindowMinimumSize(window_, 180, 240);
    // Without vertical sync until the loading is over: the loading screen's frames are not
    // held to the display's rate (a present that waits for the refresh held the home screen
    // up to a refresh period after the loading screen's frame). See startVsync.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail("cannot create a renderer");
    traceStartup("renderer made");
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
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        scaled_ = std::make_unique<ScaledCopies>();
        retained_ = true;
    }
#ifdef __EMSCRIPTEN__
    // A page whose canvas keeps its drawing buffer between frames keeps the picture as the
    // software renderer's window does: no canvas texture to copy from on every frame.
    if (EM_ASM_INT({
            var c = GL.currentContext;
            return c && c.GLctx.getContextAttributes().preserveDrawingBuffer ? 1 : 0;
        }))
        retained_ = true;
#endif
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
    return true;
}

SdlBackend::~SdlBackend() {
    // A window that never opened still has its icon's worker to wait for.
    if (icon_.valid())
        if (SDL_Surface* icon = icon_.get().picture) SDL_FreeSurface(icon);
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (base_) SDL_DestroyTexture(base_);
    scaled_.reset();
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

SdlBackend::View SdlBackend::view(const DrawList& list) const {
    View v;
    v.vp = {viewport_.x(), viewport_.y(), viewport_.width(), viewport_.height()};
    // The base picture holds the game area alone, from its own top-left.
    if (intoBase_) v.vp.x = v.vp.y = 0;
    const CameraView cam = list.hasCamera ? list.camera : CameraView{};
    const float viewH = 2 * cam.halfHeight, viewW = viewH * cam.aspect;
    v.left = cam.center.x - viewW / 2;
    v.top = cam.center.y + cam.halfHeight;
    v.sx = viewW > 0 ? static_cast<float>(v.vp.w) / viewW : 0;
    v.sy = viewH > 0 ? static_cast<float>(v.vp.h) / viewH : 0;
    v.height = static_cast<float>(v.vp.h);
    return v;
}

SDL_FRect SdlBackend::placed(const DrawItem& item, const View& v, int& flip) {
    SDL_FRect d;
    if (item.space == DrawSpace::World)
        d = {(item.rect.x - v.left) * v.sx, (v.top - (item.rect.y + item.rect.h)) * v.sy, item.rect.w * v.sx,
             item.rect.h * v.sy};
    else
        d = {item.rect.x, v.height - (item.rect.y + item.rect.h), item.rect.w, item.rect.h};
    flip = SDL_FLIP_NONE;
    if (d.w < 0) {
        d.x += d.w;
        d.w = -d.w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (d.h < 0) {
        d.y += d.h;
        d.h = -d.h;
        flip |= SDL_FLIP_VERTICAL;
    }
    return d;
}

float SdlBackend::textPixels(const DrawItem& item, const View& v) {
    // World texts give their size in sprite pixels, 100 to a world unit.
    return item.space == DrawSpace::World ? item.fontSize * v.sy / 100.0f : item.fontSize;
}

const SdlText::Rendered* SdlBackend::placeText(const DrawItem& item, const SDL_FRect& d, float px, SDL_FRect& at) {
    const SdlText::Rendered* t = text_->get(item.text, px);
    if (!t) return nullptr;
    // A text wider than its box (a long translation) shrinks to fit it.
    if (static_cast<float>(t->width) > d.w && d.w > 1) {
        t = text_->get(item.text, std::floor(px * d.w / static_cast<float>(t->width)));
        if (!t) return nullptr;
    }
    float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
    float x = item.align == TextAlign::Left    ? d.x
              : item.align == TextAlign::Right ? d.x + d.w - tw
                                               : d.x + (d.w - tw) / 2;
    // Whole pixels keep the glyphs sharp.
    at = {std::floor(x + 0.5f), std::floor(d.y + (d.h - th) / 2 + 0.5f), tw, th};
    return t;
}

SDL_Rect SdlBackend::reach(const DrawItem& item, const View& v) {
    int flip = SDL_FLIP_NONE;
    SDL_FRect d = placed(item, v, flip);
    if (item.kind == DrawKind::Text) {
        SDL_FRect at;
        if (placeText(item, d, textPixels(item, v), at)) {
            float x0 = std::min(d.x, at.x), y0 = std::min(d.y, at.y);
            d = {x0, y0, std::max(d.x + d.w, at.x + at.w) - x0, std::max(d.y + d.h, at.y + at.h) - y0};
        }
    }
    // Whole pixels with a pixel to spare for filtering and rounded cuts; in the game area's
    // own pixels, from its top-left.
    int x0 = static_cast<int>(std::floor(d.x)) - 2, y0 = static_cast<int>(std::floor(d.y)) - 2;
    int x1 = static_cast<int>(std::ceil(d.x + d.w)) + 2, y1 = static_cast<int>(std::ceil(d.y + d.h)) + 2;
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlBackend::render(const DrawList& list, const SDL_Rect* area, std::size_t from, std::size_t to, bool onBase) {
    // `area`, in the game area's pixels: only it is drawn again, the rest of the picture kept.
    // `from`: the first item drawn, one that covers the whole area (what lies under it is hidden).
    // `onBase`: the area starts as the base picture (the items under `from`), `to`: the end.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (!area && !touchOnly_) SDL_RenderClear(renderer_);
    const View v = view(list);
    SDL_RenderSetViewport(renderer_, &v.vp);
    area_ = area;
    SDL_RenderSetClipRect(renderer_, area);
    const SDL_Rect all{0, 0, v.vp.w, v.vp.h};
    if (onBase && area) {
        SDL_RenderCopy(renderer_, base_, area, area);
    } else if (from == 0 && !touchOnly_ && !(!list.items.empty() && hides(list.items[0], v, area ? *area : all))) {
        // The background colour, unless the first picture hides all of it (the background
        // picture usually does: a fill nobody sees would also cost a shader on a GL driver on
        // the CPU, compiled at the first frame).
        Color bg = list.hasCamera ? list.camera.background : Color{0, 0, 0, 1};
        SDL_SetRenderDrawColor(renderer_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
        SDL_RenderFillRect(renderer_, &all);
    }

    const bool reached = area && reach_.size() == list.items.size();
    for (std::size_t k = from; k < std::min(to, list.items.size()); ++k) {
        const DrawItem& item = list.items[k];
        if (item.color.a < kInvisibleAlpha) continue;
        if (area) {
            SDL_Rect r = reached ? reach_[k] : reach(item, v);
            if (!SDL_HasIntersection(&r, area)) continue;
        }
        int flip = SDL_FLIP_NONE;
        const SDL_FRect d = placed(item, v, flip);
        switch (item.kind) {
            case DrawKind::Text: drawText(item, d, textPixels(item, v)); break;
            case DrawKind::Sprite:
            case DrawKind::Particle: {
                // A particle without a sprite of its own is a soft glow.
                const SdlArt::Texture* tex = item.sprite                       ? art_->find(item.sprite->name)
                                             : item.kind == DrawKind::Particle ? art_->find("glow")
                                                                               : nullptr;
                drawSprite(item, d, flip, tex);
                break;
            }
        }
    }
    area_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
}

bool SdlBackend::nineSliceCuts(const SdlArt::Texture& tex, const SDL_FRect& d, float (&xs)[4], float (&ys)[4]) {
    float c = std::min({tex.cornerFraction * std::min(d.w, d.h), d.w / 2, d.h / 2});
    // The cuts land on whole pixels, so that the pieces meet exactly: at a fractional cut the
    // software renderer shows a line of the neighbouring piece's edge.
    xs[0] = std::round(d.x), xs[1] = std::round(d.x + c), xs[2] = std::round(d.x + d.w - c),
    xs[3] = std::round(d.x + d.w);
    ys[0] = std::round(d.y), ys[1] = std::round(d.y + c), ys[2] = std::round(d.y + d.h - c),
    ys[3] = std::round(d.y + d.h);
    return xs[2] > xs[1] && ys[2] > ys[1];
}

void SdlBackend::findCovers(const DrawList& list) {
    covers_.clear();
    const View v = view(list);
    for (std::size_t k = 0; k < list.items.size(); ++k) {
        const DrawItem& item = list.items[k];
        if (item.kind != DrawKind::Sprite || !item.sprite || item.additive || channel(item.color.a) != 255 ||
            item.fill < 1)
            continue;
        const SdlArt::Texture* tex = art_->find(item.sprite->name);
        if (!tex) continue;
        int flip = SDL_FLIP_NONE;
        const SDL_FRect d = placed(item, v, flip);
        SDL_FRect body = d;
        if (tex->cornerFraction > 0) {
            float xs[4], ys[4];
            if (!tex->middleOpaque || !nineSliceCuts(*tex, d, xs, ys)) continue;
            body = {xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]};
        } else if (!tex->opaque) {
            continue;
        }
        // A pixel in from every edge: the renderers round and filter the edges.
        int x0 = static_cast<int>(std::ceil(body.x)) + 1, y0 = static_cast<int>(std::ceil(body.y)) + 1;
        int x1 = static_cast<int>(std::floor(body.x + body.w)) - 1,
            y1 = static_cast<int>(std::floor(body.y + body.h)) - 1;
        if (x1 - x0 >= 8 && y1 - y0 >= 8) covers_.push_back({k, {x0, y0, x1 - x0, y1 - y0}});
    }
}

void SdlBackend::keepBase(const DrawList& list) {
    // The base: what a cover and the items over it that have not changed for a while (the
    // board's back, its slots and tiles) draw inside the cover, composed once into an opaque
    // picture. An area the cover hides starts as a copy of it, and only what lies above is drawn.
    constexpr int kSettledFrames = 30;
    // Item `k` of the base against the list's item `from + k`.
    auto same = [&](std::size_t from, std::size_t k) {
        const DrawItem& item = list.items[from + k];
        return sameItem(item, baseItems_[k]) && (!item.sprite || item.sprite->name == baseSprites_[k]);
    };
    if (baseValid_) {
        // Still the same items, at their place or a few places on (an item put in or taken out
        // under them), with their cover where it was.
        const std::size_t n = baseItems_.size();
        for (std::size_t from = baseFrom_ > 8 ? baseFrom_ - 8 : 0; from <= baseFrom_ + 8; ++from) {
            bool still = from + n <= list.items.size();
            bool covered = false;
            for (std::size_t c = 0; still && c < covers_.size(); ++c)
                if (covers_[c].index == from) covered = SDL_RectEquals(&covers_[c].rect, &baseRect_) == SDL_TRUE;
            still = still && covered;
            for (std::size_t k = 0; still && k < n; ++k) still = same(from, k);
            if (!still) continue;
            baseFrom_ = from;
            baseTo_ = from + n;
            return;
        }
        baseValid_ = false;
    }
    // A new base, from the topmost cover with settled items over it.
    for (std::size_t n = covers_.size(); n-- > 0;) {
        const Cover& c = covers_[n];
        std::size_t end = c.index;
        while (end < list.items.size() && end < ages_.size() && end < last_.items.size() &&
               ages_[end] >= kSettledFrames && !list.items[end].ambient && sameItem(list.items[end], last_.items[end]))
            ++end;
        if (end < c.index + 2) continue;
        const View v = view(list);
        if (base_ && (baseW_ != v.vp.w || baseH_ != v.vp.h)) {
            SDL_DestroyTexture(base_);
            base_ = nullptr;
        }
        if (!base_) {
            // In the window's own format on the software renderer, so that a copy of it is a
            // plain copy of rows.
            Uint32 format = retained_ && scaled_ ? SDL_GetWindowPixelFormat(window_) : Uint32{SDL_PIXELFORMAT_ARGB8888};
            if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
            base_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, v.vp.w, v.vp.h);
            if (!base_) return;
            SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(base_, SDL_ScaleModeNearest);
            baseW_ = v.vp.w;
            baseH_ = v.vp.h;
        }
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, base_) != 0) return;
        intoBase_ = true;
        render(list, &c.rect, c.index, end, false);
        intoBase_ = false;
        SDL_SetRenderTarget(renderer_, target);
        baseFrom_ = c.index;
        baseTo_ = end;
        baseRect_ = c.rect;
        baseItems_.assign(list.items.begin() + static_cast<std::ptrdiff_t>(c.index),
                          list.items.begin() + static_cast<std::ptrdiff_t>(end));
        baseSprites_.resize(baseItems_.size());
        for (std::size_t k = 0; k < baseItems_.size(); ++k)
            baseSprites_[k] = baseItems_[k].sprite ? baseItems_[k].sprite->name : std::string{};
        baseValid_ = true;
        return;
    }
}

void SdlBackend::countAges(const DrawList& list) {
    // How many frames in a row each item has been drawn the same, by its place in the list.
    std::vector<int> ages(list.items.size(), 0);
    for (std::size_t k = 0; k < list.items.size() && k < last_.items.size(); ++k)
        if (sameItem(list.items[k], last_.items[k]) &&
            (!list.items[k].sprite || list.items[k].sprite->name == lastSprites_[k]))
            ages[k] = (k < ages_.size() ? ages_[k] : 0) + 1;
    ages_.swap(ages);
}

bool SdlBackend::hides(const DrawItem& item, const View& v, const SDL_Rect& r) {
    if (item.kind != DrawKind::Sprite || !item.sprite || item.additive || channel(item.color.a) != 255 || item.fill < 1)
        return false;
    const SdlArt::Texture* tex = art_->find(item.sprite->name);
    if (!tex || !tex->opaque || tex->cornerFraction > 0) return false;
    int flip = SDL_FLIP_NONE;
    const SDL_FRect d = placed(item, v, flip);
    // A GL renderer shades the pixels whose centres the rectangle holds; SDL's software
    // renderer cuts the rectangle's corner and size down to whole pixels. Both must cover `r`.
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    return d.x <= static_cast<float>(r.x) && d.y <= static_cast<float>(r.y) &&
           d.x + d.w >= static_cast<float>(r.x + r.w) && d.y + d.h >= static_cast<float>(r.y + r.h) && x <= r.x &&
           y <= r.y && x + w >= r.x + r.w && y + h >= r.y + r.h;
}

std::size_t SdlBackend::wholeCover(const DrawList& list) {
    const View v = view(list);
    const SDL_Rect all{0, 0, v.vp.w, v.vp.h};
    for (std::size_t k = list.items.size(); k-- > 0;)
        if (hides(list.items[k], v, all)) return k;
    return 0;
}

void SdlBackend::drawArea(const DrawList& list, const SDL_Rect& a, std::size_t covers) {
    // The topmost item that hides what is under it, over some of the area: the part it covers
    // is drawn from it up, the bands around that part as the covers below them allow.
    for (std::size_t n = covers; n-- > 0;) {
        const Cover& top = covers_[n];
        SDL_Rect in;
        if (!SDL_IntersectRect(&top.rect, &a, &in)) continue;
        if (baseValid_ && top.index == baseFrom_)
            render(list, &in, baseTo_, SIZE_MAX, true);
        else
            render(list, &in, top.index);
        if (SDL_RectEquals(&in, &a)) return;
        const SDL_Rect bands[4] = {
            {a.x, a.y, a.w, in.y - a.y},
            {a.x, in.y + in.h, a.w, a.y + a.h - (in.y + in.h)},
            {a.x, in.y, in.x - a.x, in.h},
            {in.x + in.w, in.y, a.x + a.w - (in.x + in.w), in.h},
        };
        for (const SDL_Rect& b : bands)
            if (b.w > 0 && b.h > 0) drawArea(list, b, n);
        return;
    }
    render(list, &a, 0);
}

void SdlBackend::drawText(const DrawItem& item, const SDL_FRect& d, float px) {
    if (touchOnly_) return;
    SDL_FRect at;
    const SdlText::Rendered* t = placeText(item, d, px, at);
    if (!t) return;
    tint(t->texture, item.color, item.additive);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &at);
}

void SdlBackend::drawSprite(const DrawItem& item, const SDL_FRect& d, int flip, const SdlArt::Texture* tex) {
    float fill = std::clamp(item.fill, 0.0f, 1.0f);
    if (fill <= 0 || d.w <= 0 || d.h <= 0) return;
    if (!tex) return drawRect(item, d, fill);
    tint(tex->texture, item.color, item.additive);
    if (tex->cornerFraction > 0) return drawNineSlice(*tex, d, fill);
    SDL_Rect src{0, 0, tex->width, tex->height};
    SDL_FRect dst = d;
    if (fill < 1) {
        src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(tex->width) * fill)));
        dst.w = d.w * static_cast<float>(src.w) / static_cast<float>(tex->width);
        if (flip & SDL_FLIP_HORIZONTAL) src.x = tex->width - src.w;
    }
    copy(*tex, src, dst, flip, tex->opaque);
}

void SdlBackend::drawRect(const DrawItem& item, const SDL_FRect& d, float fill) {
    if (touchOnly_) return;
    SDL_SetRenderDrawBlendMode(renderer_, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channel(item.color.r), channel(item.color.g), channel(item.color.b),
                           channel(item.color.a));
    SDL_FRect r{d.x, d.y, d.w * fill, d.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlBackend::drawNineSlice(const SdlArt::Texture& tex, const SDL_FRect& d, float fill) {
    // Nine slices: corners keep their shape, edges and middle stretch. A partial fill clips the
    // whole picture, so a progress bar keeps its rounded end.
    bool clip = fill < 1;
    if (clip) {
        SDL_Rect c{static_cast<int>(std::floor(d.x)), static_cast<int>(std::floor(d.y)),
                   static_cast<int>(std::lround(d.w * fill)), static_cast<int>(std::ceil(d.h)) + 1};
        // Inside the area being drawn again, when only a part of the frame is.
        if (area_ && !SDL_IntersectRect(&c, area_, &c)) return;
        SDL_RenderSetClipRect(renderer_, &c);
    }
    int b = static_cast<int>(std::lround(tex.border));
    const int sxs[4] = {0, b, tex.width - b, tex.width};
    const int sys[4] = {0, b, tex.height - b, tex.height};
    float dxs[4], dys[4];
    nineSliceCuts(tex, d, dxs, dys);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect s{sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]};
            SDL_FRect r{dxs[i], dys[j], dxs[i + 1] - dxs[i], dys[j + 1] - dys[j]};
            if (s.w <= 0 || s.h <= 0 || r.w <= 0 || r.h <= 0) continue;
            // A piece outside the area being drawn again is not drawn (nor scaled for it).
            if (area_ && !touchOnly_) {
                SDL_Rect piece{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                               static_cast<int>(r.h)};
                if (!SDL_HasIntersection(&piece, area_)) continue;
            }
            // A body with no transparent pixel (the board's back) covers what is under it.
            copy(tex, s, r, SDL_FLIP_NONE, i == 1 && j == 1 ? tex.middleOpaque : tex.opaque);
        }
    if (clip) SDL_RenderSetClipRect(renderer_, area_);
}

std::size_t SdlBackend::scaledCopies() const {
    if (!scaled_) return 0;
    std::size_t n = 0;
    for (const auto& [key, c] : scaled_->copies) n += c.texture != nullptr;
    return n;
}

void SdlBackend::copy(const SdlArt::Texture& tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, bool opaque) {
    if (touchOnly_ && (!scaled_ || !tex.pixels || flip != SDL_FLIP_NONE)) return;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(tex.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex.texture, &a);
    SDL_GetTextureBlendMode(tex.texture, &mode);
    // Pixels with no transparent one among them drawn at full alpha cover what is under them:
    // blending would give the same pixels, only slower (the background fills the whole window).
    // The renderers take the mode with each copy, so the next piece of a picture can blend.
    const SDL_BlendMode asked = mode;
    if (opaque && a == 255 && mode == SDL_BLENDMODE_BLEND) {
        mode = SDL_BLENDMODE_NONE;
        SDL_SetTextureBlendMode(tex.texture, mode);
    }
    struct Restore {
        SDL_Texture* t;
        SDL_BlendMode was, now;
        ~Restore() {
            if (was != now) SDL_SetTextureBlendMode(t, was);
        }
    } restore{tex.texture, asked, mode};
    if (scaled_ && tex.pixels && flip == SDL_FLIP_NONE) {
        // The software renderer copies to whole pixels, the size cut down: so does the copy.
        int w = std::max(static_cast<int>(dst.w), 1), h = std::max(static_cast<int>(dst.h), 1);
        Uint32 tint = Uint32{r} << 24 | Uint32{g} << 16 | Uint32{b} << 8 | a;
        // SDL blits a tinted picture through its slow per-pixel path, an untinted one through
        // its fast blending loop; a copy is kept for a tint as for a size. The fast loop rounds
        // its blend a little differently: at most a level of 255 apart.
        constexpr Uint32 kWhite = 0xFFFFFFFFu;
        const bool scaled = w != src.w || h != src.h;
        if (touchOnly_) {
            for (Uint32 t : {tint, kWhite}) {
                auto it = scaled_->copies.find({tex.pixels, src.x, src.y, src.w, src.h, w, h, t});
                if (it != scaled_->copies.end()) it->second.lastFrame = rendered_;
            }
            return;
        }
        if (scaled || tint != kWhite) {
            SDL_Texture* made = scaledCopy(tex, src, w, h, tint);
            bool modulate = false;
            if (!made && scaled && tint != kWhite) {
                // A tint that changes from frame to frame (a particle fading) is not kept; the
                // picture scaled to the size is, and is tinted on the way. SDL would scale it
                // into a scratch picture and tint that the same way, on every copy.
                made = scaledCopy(tex, src, w, h, kWhite);
                modulate = made != nullptr;
            }
            if (made) {
                SDL_SetTextureColorMod(made, modulate ? r : 255, modulate ? g : 255, modulate ? b : 255);
                SDL_SetTextureAlphaMod(made, modulate ? a : 255);
                SDL_SetTextureBlendMode(made, mode);
                SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
                SDL_RenderCopyF(renderer_, made, nullptr, &at);
                return;
            }
        }
    }
    SDL_RenderCopyExF(renderer_, tex.texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

SDL_Texture* SdlBackend::scaledCopy(const SdlArt::Texture& tex, const SDL_Rect& src, int w, int h, Uint32 tint) {
    const ScaledCopies::Key key{tex.pixels, src.x, src.y, src.w, src.h, w, h, tint};
    ScaledCopies::Copy& c = scaled_->copies[key];
    // Made once it has been drawn in two frames: a size or a tint of one frame only (an
    // animation passing through) is not kept. What goes into the base picture has settled,
    // and is made at once.
    if (c.uses == 0 || c.lastFrame != rendered_) ++c.uses;
    c.lastFrame = rendered_;
    if (!c.texture && c.uses >= (intoBase_ ? 1 : 2) && scaled_->mayMake(key, rendered_)) {
        // Scaled as the renderer scales a filtered picture on the way: bilinear, into a surface
        // of the picture's own format. The same pixels, once.
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, tex.pixels->format->format)) {
            SDL_Rect from = src;
            bool ok = false;
            if (w != src.w || h != src.h) {
                ok = SDL_SoftStretchLinear(tex.pixels, &from, s, nullptr) == 0;
            } else {
                SDL_SetSurfaceBlendMode(tex.pixels, SDL_BLENDMODE_NONE);
                ok = SDL_BlitSurface(tex.pixels, &from, s, nullptr) == 0;
            }
            if (ok && tint != 0xFFFFFFFFu)
                bakeTint(s, static_cast<Uint8>(tint >> 24), static_cast<Uint8>(tint >> 16),
                         static_cast<Uint8>(tint >> 8), static_cast<Uint8>(tint));
            if (ok) c.texture = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            if (c.texture) scaled_->pixels += ScaledCopies::size(key);
        }
    }
    return c.texture;
}

// Everything that reaches the pixels is compared; the order fields and object names are not,
// since the list is already in drawing order.
bool SdlBackend::sameAsLastDrawn(const DrawList& list) const {
    if (!havePresented_ || list.items.size() != last_.items.size() || list.hasCamera != last_.hasCamera) return false;
    if (list.hasCamera) {
        const CameraView &a = list.camera, &b = last_.camera;
        if (!(a.center == b.center) || a.halfHeight != b.halfHeight || a.aspect != b.aspect ||
            !(a.background == b.background))
            return false;
    }
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        if (!sameItem(item, last_.items[i])) return false;
        if (item.sprite && item.sprite->name != lastSprites_[i]) return false;
    }
    return true;
}

void SdlBackend::keepLastDrawn(const DrawList& list) {
    last_ = list;
    lastSprites_.resize(list.items.size());
    for (std::size_t i = 0; i < list.items.size(); ++i)
        lastSprites_[i] = list.items[i].sprite ? list.items[i].sprite->name : std::string{};
}

bool SdlBackend::changedAreas(const DrawList& list, std::vector<SDL_Rect>& out, bool& onlyAmbient) {
    const auto& was = last_.items;
    const auto& now = list.items;
    const View v = view(list);
    const SDL_Rect whole{0, 0, v.vp.w, v.vp.h};
    auto same = [&](std::size_t i, std::size_t j) {
        return sameItem(was[i], now[j]) && (!now[j].sprite || now[j].sprite->name == lastSprites_[i]);
    };
    // A drifting decoration that has moved less than a pixel since it was drawn shows no change
    // yet: it stays where it is on the screen until it, or another one, has moved a whole pixel
    // (then all of them are drawn where they are, so they keep moving together). On a screen
    // left alone it moves at the idle rate, in steps of two pixels.
    const float step = unchangedRun_ >= kIdleAfterFrames ? 2.0f : 1.0f;
    auto nearly = [&](std::size_t i, std::size_t j) {
        const DrawItem &a = was[i], &b = now[j];
        if (!a.ambient || !b.ambient) return false;
        DrawItem moved = a;
        moved.rect.x = b.rect.x;
        moved.rect.y = b.rect.y;
        if (!same(i, j) && !(sameItem(moved, b) && (!b.sprite || b.sprite->name == lastSprites_[i]))) return false;
        const float kx = b.space == DrawSpace::World ? v.sx : 1, ky = b.space == DrawSpace::World ? v.sy : 1;
        return std::abs((b.rect.x - a.rect.x) * kx) < step && std::abs((b.rect.y - a.rect.y) * ky) < step;
    };
    bool hold = true, ambientDue = false;
    auto add = [&](const DrawItem& item) {
        if (item.color.a < kInvisibleAlpha) return;
        SDL_Rect r = reach(item, v);
        if (!SDL_IntersectRect(&r, &whole, &r)) return;  // off the screen: nothing to draw
        onlyAmbient = onlyAmbient && item.ambient;
        ambientDue = ambientDue || item.ambient;
        out.push_back(r);
    };
    auto match = [&](std::size_t i, std::size_t j) {
        if (same(i, j)) return true;
        if (!hold || !nearly(i, j)) return false;
        held_.push_back({j, i});
        return true;
    };
    // The two lists in step: an item with an equal at its place in the order draws the same
    // pixels; every other one, gone or new or changed, marks where it was or is. An item put in
    // or taken out is found by looking a few items ahead for the one that comes back into step.
    auto walk = [&] {
        out.clear();
        held_.clear();
        onlyAmbient = true;
        ambientDue = false;
        constexpr std::size_t kLookAhead = 8;
        std::size_t i = 0, j = 0;
        while (i < was.size() || j < now.size()) {
            if (i < was.size() && j < now.size() && match(i, j)) {
                ++i;
                ++j;
                continue;
            }
            bool resumed = false;
            for (std::size_t k = 1; k <= kLookAhead && !resumed; ++k) {
                if (i < was.size() && j + k < now.size() && same(i, j + k)) {
                    for (std::size_t m = j; m < j + k; ++m) add(now[m]);
                    j += k;
                    resumed = true;
                } else if (j < now.size() && i + k < was.size() && same(i + k, j)) {
                    for (std::size_t m = i; m < i + k; ++m) add(was[m]);
                    i += k;
                    resumed = true;
                }
            }
            if (resumed) continue;
            if (i < was.size()) add(was[i++]);
            if (j < now.size()) add(now[j++]);
        }
    };
    walk();
    if (ambientDue && !held_.empty()) {
        hold = false;
        walk();
    }
    // Areas that touch or nearly touch are drawn as one; past a handful, or past half the
    // screen, drawing everything costs less than drawing its parts.
    auto near = [](const SDL_Rect& a, const SDL_Rect& b) {
        SDL_Rect grown{a.x - 16, a.y - 16, a.w + 32, a.h + 32};
        return SDL_HasIntersection(&grown, &b) == SDL_TRUE;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < out.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < out.size() && !merged; ++b)
                if (near(out[a], out[b])) {
                    SDL_UnionRect(&out[a], &out[b], &out[a]);
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
    }
    constexpr std::size_t kMostAreas = 6;
    if (out.size() > kMostAreas) {
        for (std::size_t a = 1; a < out.size(); ++a) SDL_UnionRect(&out[0], &out[a], &out[0]);
        out.resize(1);
    }
    long long pixels = 0;
    for (const SDL_Rect& r : out) pixels += static_cast<long long>(r.w) * r.h;
    return pixels * 2 <= static_cast<long long>(whole.w) * whole.h;
}

bool SdlBackend::keepCanvas() {
    if (retained_) return true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (canvas_ && (w != canvasW_ || h != canvasH_)) {
        SDL_DestroyTexture(canvas_);
        canvas_ = nullptr;
    }
    if (!canvas_ && !canvasFailed_ && SDL_RenderTargetSupported(renderer_) && w > 0 && h > 0) {
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        canvasFailed_ = canvas_ == nullptr;
        // Copied pixel for pixel: nearest sampling gives the same pixels as filtering, for less
        // work on a renderer that shades in software.
        if (canvas_) SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
        canvasW_ = w;
        canvasH_ = h;
        return false;  // a new canvas holds nothing yet
    }
    return canvas_ != nullptr;
}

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
    std::array<int, 6> area{viewport_.x(),      viewport_.y(),          viewport_.width(),
                            viewport_.height(), viewport_.drawable().x, viewport_.drawable().y};
    // The picture is kept between frames (in the window on the software renderer, else in a
    // canvas texture), and only the parts that changed are drawn again: a screen where only the
    // drifting decorations move costs the decorations, not the screen.
    const bool kept = keepCanvas();
    bool full = !options_.skipUnchanged || redraw_ || area != lastArea_ || !havePresented_ || !kept ||
                list.hasCamera != last_.hasCamera;
    if (!full && list.hasCamera) {
        const CameraView &a = list.camera, &b = last_.camera;
        full = !(a.center == b.center) || a.halfHeight != b.halfHeight || a.aspect != b.aspect ||
               !(a.background == b.background);
    }
    bool ambientOnly = false;
    held_.clear();
    if (!full) full = !changedAreas(list, areas_, ambientOnly);
    if (!options_.skipUnchanged) ambientOnly = false;
    // What the screen is to show: the list, with the decorations that have not yet moved a
    // whole pixel where they were drawn.
    const DrawList* drawnList = &list;
    if (!full && !held_.empty()) {
        shown_ = list;
        for (const auto& [now, was] : held_) shown_.items[now] = last_.items[was];
        drawnList = &shown_;
    }
    const DrawList& drawn = *drawnList;
    if (!full && areas_.empty()) {
        // Nothing on the screen changed (what did is off it, too faint to see, or less than a
        // pixel).
        ++skipped_;
        ++unchangedRun_;
        countAges(drawn);
        if (drawn.items.size() != last_.items.size() || !sameAsLastDrawn(drawn)) keepLastDrawn(drawn);
        pace(true, true, list.loading);
        return;
    }
    // Decorations drifting on their own do not end the quiet: once the screen has been quiet
    // for a second they move at the idle frame rate.
    if (ambientOnly)
        ++unchangedRun_;
    else
        unchangedRun_ = 0;
    Clock::time_point t0 = Clock::now();
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    if (full) {
        baseValid_ = false;
        render(drawn, nullptr, wholeCover(drawn));
    } else {
        findCovers(drawn);
        keepBase(drawn);
        const View v = view(drawn);
        reach_.resize(drawn.items.size());
        for (std::size_t k = 0; k < drawn.items.size(); ++k) reach_[k] = reach(drawn.items[k], v);
        for (const SDL_Rect& r : areas_) drawArea(drawn, r, covers_.size());
        reach_.clear();
    }
    if (scaled_ && rendered_ % 60 == 0) {
        // Copies of pictures still on the screen are kept, drawn again lately or not (the
        // background under the board is drawn only where a decoration passes).
        touchOnly_ = true;
        render(drawn, nullptr, 0);
        touchOnly_ = false;
        scaled_->sweep(rendered_);
    }
    if (canvas_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    // The renderer queues its work; carrying it out here keeps the two times apart.
    SDL_RenderFlush(renderer_);
    Clock::time_point t1 = Clock::now();
    if (retained_ && scaled_ && !full) {
        // The software renderer (the one with scaled copies) draws into the window's own
        // pixels: only the areas drawn again go to the display, not the whole window.
        presented_.clear();
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer_, &ww, &wh);
        const SDL_Rect window{0, 0, ww, wh};
        for (const SDL_Rect& r : areas_) {
            SDL_Rect at{r.x + viewport_.x(), r.y + viewport_.y(), r.w, r.h};
            if (SDL_IntersectRect(&at, &window, &at)) presented_.push_back(at);
        }
        if (!presented_.empty())
            SDL_UpdateWindowSurfaceRects(window_, presented_.data(), static_cast<int>(presented_.size()));
    } else {
        SDL_RenderPresent(renderer_);
    }
    times_ = {std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(Clock::now() - t1).count()};
    ++rendered_;
#ifdef __GLIBC__
    // The window makes a text texture whenever a score counts up, and a GL driver on the CPU
    // takes and gives back blocks of 64 kB every frame. Left to itself the allocator soon
    // serves blocks of those sizes from the heap, where the longer-lived ones among them keep
    // the freed room from going back: the window grew by 10 MiB over ten games. Blocks from
    // this size up are mapped on their own and go back to the system when freed. Only from
    // the first frame on: the driver's start (its context, its first compiled shaders) takes
    // and frees about 400 such blocks once, and mapping each of them on its own made the
    // renderer about 15 ms slower to create.
    if (rendered_ == 1) mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    if (!full) ++partial_;
    if (rendered_ <= 8)
        traceStartup("frame " + std::to_string(rendered_) + (list.loading ? " presented, loading" : " presented"));
    // Kept so that a screenshot taken after the frame, or after frames that left it as it
    // was, shows exactly this picture.
    countAges(drawn);
    keepLastDrawn(drawn);
    lastArea_ = area;
    havePresented_ = true;
    redraw_ = false;
    pace(false, ambientOnly, list.loading);
}

void SdlBackend::rest(Clock::time_point until, bool wakeOnInput) {
    // Waiting on the event queue rather than sleeping: events are taken in as they come, and
    // after a frame left as it was, a press ends the rest at once.
    SDL_Event e;
    // The queue is waited on in whole milliseconds, the last part of one slept (no events come
    // in during it, and nothing spins): the frame starts on time, not up to a millisecond late.
    for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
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
        Clock::time_point due = lastPresent_ + frame;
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
        lastPresent_ = now < due + frame ? due : now;
        return;
    }
    lastPresent_ = now;
}

bool SdlBackend::shownPicture(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    if (!havePresented_ || (!canvas_ && !retained_)) return false;
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    bool ok = width > 0 && height > 0 &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) == 0;
    if (canvas_) SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

bool SdlBackend::screenshot(const std::string& path) {
    if (!havePresented_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    SDL_Texture* target = nullptr;
    if (SDL_RenderTargetSupported(renderer_))
        target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target) SDL_SetRenderTarget(renderer_, target);
    render(last_, nullptr, 0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (target) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target);
    }
    if (ok) {
        // The picture is opaque whatever alpha the drawing left behind.
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
        std::string why;
        ok = PngFile::write(s, path, &why);
        if (!ok) std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(), why.c_str());
    }
    if (s) SDL_FreeSurface(s);
    return ok;
}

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
    return std::string(info.name) + " at " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
}

}  // namespace eng
