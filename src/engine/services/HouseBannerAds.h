// The desktop stand-in for the banner advert network: a thin house strip at the bottom.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/services/Services.h"

namespace eng {

class Engine;

class HouseBannerAds : public BannerAdNetwork {
public:
    // How long a plain ad request takes to fill, in frame time.
    static constexpr double loadSeconds = 0.5;

    HouseBannerAds() = default;
    ~HouseBannerAds() override;
    HouseBannerAds(const HouseBannerAds&) = delete;
    HouseBannerAds& operator=(const HouseBannerAds&) = delete;

    void initialize(const std::string& appId) override;
    bool isInitialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }
    // Width -1 is the screen's width; the height is 96 pixels of the 1080 x 1920 game area,
    // scaled with it as the canvases are, so that a small window's banner covers no control.
    std::pair<int, int> adaptiveSize(int width) const override;
    int createView(const std::string& unitId, std::pair<int, int> size) override;
    void destroyView(int view) override;
    int viewCount() const override { return static_cast<int>(views_.size()); }
    // Ignored for unknown views and before initialize().
    void load(int view) override;
    bool isLoaded(int view) const override;
    // Runs once per frame on the main thread; `loaded` is raised only from here.
    void update(double dt) override;
    // The strip's word ("^advert") in the current language; English without.
    void setTexts(const Localization* texts) { texts_ = texts; }

private:
    struct View {
        std::string unitId;
        std::pair<int, int> size;
        // Made at the full-width adaptive size: refitted to the screen as it changes.
        bool adaptive = false;
        bool loading = false;
        bool loaded = false;
        double waited = 0;
    };
    void syncOverlay();

    bool initialized_ = false;
    std::string appId_;
    std::map<int, View> views_;
    int nextView_ = 0;
    const Localization* texts_ = nullptr;
    int overlay_ = 0;
    Engine* overlayEngine_ = nullptr;
};

}  // namespace eng
