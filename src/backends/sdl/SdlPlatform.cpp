// The window's machine: clocks, folders, language and links, through SDL where it knows them.
#include "backends/sdl/SdlPlatform.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/backend/AssetFolder.h"
#include "engine/backend/DataFolder.h"
#include "engine/services/PrivateFolder.h"

#ifdef __EMSCRIPTEN__
// Bits: 1 the page can say, 2 a dark scheme, 4 more contrast, 8 less motion.
EM_JS(int, tess_look_wishes, (), {
    if (typeof matchMedia !== 'function') return 0;
    var w = 1;
    if (matchMedia('(prefers-color-scheme: dark)').matches) w |= 2;
    if (matchMedia('(prefers-contrast: more)').matches) w |= 4;
    if (matchMedia('(prefers-reduced-motion: reduce)').matches) w |= 8;
    return w;
});
#endif

namespace eng {

namespace {
PlatformService::LookWishes askThePage() {
#ifdef __EMSCRIPTEN__
    const int w = tess_look_wishes();
    return {(w & 1) != 0, (w & 2) != 0, (w & 4) != 0, (w & 8) != 0};
#else
    return {};
#endif
}
}  // namespace

PlatformService::LookWishes SdlPlatform::lookWishes() const {
    // Asked every frame by the looks; the page's answer changes only when its player changes it.
    if (wishesAsked_++ % 60 == 0) wishes_ = askThePage();
    return wishes_;
}

SdlPlatform::SdlPlatform(Options options) : options_(std::move(options)) {
    if (options_.assetRoot.empty()) options_.assetRoot = defaultAssetFolder();
}

SdlPlatform::~SdlPlatform() {
#ifndef __EMSCRIPTEN__
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (padsUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
#endif
}

void SdlPlatform::vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
#ifdef __EMSCRIPTEN__
    const std::string call = "if (navigator.vibrate) navigator.vibrate(" + std::to_string(milliseconds) + ")";
    emscripten_run_script(call.c_str());
#else
    // The pad part of SDL comes up with the first vibration, so a run that never vibrates
    // never looks for pads.
    if (!padsUp_) padsUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsUp_) return;
    if (pads_.empty())
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i))
                if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads_.push_back(pad);
    for (SDL_GameController* pad : pads_) SDL_GameControllerRumble(pad, 0x9000, 0xC000, static_cast<Uint32>(milliseconds));
#endif
}

double SdlPlatform::frameSeconds() const {
    return options_.fixedFrameSeconds > 0 ? options_.fixedFrameSeconds : 1.0 / 60.0;
}

double SdlPlatform::tick() {
    Clock::time_point now = Clock::now();
    double dt = 1.0 / 60.0;
    if (started_) dt = std::chrono::duration<double>(now - lastFrame_).count();
    started_ = true;
    lastFrame_ = now;
    if (options_.fixedFrameSeconds > 0) return options_.fixedFrameSeconds;
    // A long stall (a dragged window, a debugger) must not throw the animations forward.
    return std::clamp(dt, 0.0, 0.25);
}

std::int64_t SdlPlatform::localClock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::int64_t>(now) + static_cast<std::int64_t>(local.tm_gmtoff);
}

std::optional<std::string> SdlPlatform::readAsset(const std::string& path) {
    return readAssetFile(options_.assetRoot, path);
}

std::string SdlPlatform::dataDirectory() {
    if (options_.dataDir.empty()) {
#if defined(__linux__) && !defined(__ANDROID__)
        // The same folder as the headless game, so that both share the player's progress.
        options_.dataDir = desktopDataFolder(&dataRefused_);
#else
        if (char* pref = SDL_GetPrefPath("Tessarine", "Tessarine")) {
            options_.dataDir = pref;
            SDL_free(pref);
            while (options_.dataDir.size() > 1 && (options_.dataDir.back() == '/' || options_.dataDir.back() == '\\'))
                options_.dataDir.pop_back();
        } else {
            options_.dataDir = (std::filesystem::temp_directory_path() / "Tessarine").string();
            std::fprintf(stderr, "data folder: %s; using %s\n", SDL_GetError(), options_.dataDir.c_str());
            dataRefused_ = PrivateFolder::make(options_.dataDir);
        }
#endif
    }
    if (std::string why = prepareDataFolder(options_.dataDir); dataRefused_.empty()) dataRefused_ = why;
    return options_.dataDir;
}

std::string SdlPlatform::dataDirectoryRefused() {
    dataDirectory();
    return dataRefused_;
}

std::string SdlPlatform::preferredLocale() {
    if (!options_.locale.empty()) return options_.locale;
    std::string out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            out = locales[0].language;
            if (locales[0].country) out += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
    }
    return out.empty() ? "en_US" : out;
}

std::string SdlPlatform::openableLink(const std::string& url) {
#ifndef __ANDROID__
    // Only a phone has a store app behind a market link; a desktop's or a browser's link
    // opener fails on it, so the store's web page for the same id opens instead.
    const std::string market = "market://details?id=";
    if (url.rfind(market, 0) == 0) return "https://play.google.com/store/apps/details?id=" + url.substr(market.size());
#endif
    return url;
}

void SdlPlatform::openLink(const std::string& url) {
    const std::string target = openableLink(url);
    if (SDL_OpenURL(target.c_str()) != 0) std::fprintf(stderr, "cannot open %s: %s\n", target.c_str(), SDL_GetError());
}

void SdlPlatform::announce(const std::string& text) {
#ifdef __EMSCRIPTEN__
    // Each line a paragraph of its own, so that the reader speaks every one; the latest few kept.
    // ($0, the line, is the script's own name for its first argument.)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
    EM_ASM(
        {
            var region = document.getElementById('said');
            if (!region) return;
            var line = document.createElement('p');
            line.textContent = UTF8ToString($0);
            region.appendChild(line);
            while (region.childNodes.length > 12) region.removeChild(region.firstChild);
        },
        text.c_str());
#pragma clang diagnostic pop
#else
    (void)text;
#endif
}

}  // namespace eng
