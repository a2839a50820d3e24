// The window's machine: the frame clock, the local clock, the asset and data folders, the
// system's language and the system's link opener.
#pragma once

#include <SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/backend/PlatformService.h"

namespace eng {

class SdlPlatform final : public PlatformService {
public:
    struct Options {
        std::string assetRoot;         // empty: defaultAssetFolder()
        std::string dataDir;           // empty: desktopDataFolder() on Linux, else SDL's preference path
        std::string locale;            // empty: the language the system prefers
        double fixedFrameSeconds = 0;  // > 0: every frame lasts exactly this (scripted runs)
    };
    explicit SdlPlatform(Options options);

    // The link the platform's opener can open for `url`: a store link becomes the store's web
    // page where no store app handles the market scheme (everywhere but a phone).
    static std::string openableLink(const std::string& url);

    double frameSeconds() const override;
    double tick() override;
    std::int64_t localClock() override;
    std::optional<std::string> readAsset(const std::string& path) override;
    std::string dataDirectory() override;
    std::string dataDirectoryRefused() override;
    std::string preferredLocale() override;
    void openLink(const std::string& url) override;
    // On the page: a line of the live region; a window has no screen reader of its own to tell.
    void announce(const std::string& text) override;
    // On a page, what its media queries say (a colour scheme, more contrast, less motion),
    // asked again every second; a window's system says nothing.
    LookWishes lookWishes() const override;
    // The page: the browser's vibration. The window: every connected pad rumbles.
    void vibrate(int milliseconds) override;
    ~SdlPlatform() override;

    const std::string& assetRoot() const { return options_.assetRoot; }

private:
    mutable LookWishes wishes_;
    mutable int wishesAsked_ = 0;
    Options options_;
    std::string dataRefused_;  // why the default folder must not be written
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastFrame_{};
    bool started_ = false;
#ifndef __EMSCRIPTEN__
    // The pads opened for rumbling, and whether SDL's pad part is up.
    std::vector<SDL_GameController*> pads_;
    bool padsUp_ = false;
#endif
};

}  // namespace eng
