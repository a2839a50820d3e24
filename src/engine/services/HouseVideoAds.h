// The desktop stand-in for the video advert network: a full-screen house card with a countdown.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputBlock.h"
#include "engine/services/Services.h"

namespace eng {

class Engine;

class HouseVideoAds : public VideoAdNetwork {
public:
    // The placement show() plays; never "rewardedVideo", whose reports the game ignores.
    static constexpr const char* defaultPlacement = "video";

    explicit HouseVideoAds(double secondsPerVideo = 3.0);
    ~HouseVideoAds() override;
    HouseVideoAds(const HouseVideoAds&) = delete;
    HouseVideoAds& operator=(const HouseVideoAds&) = delete;

    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    void setListener(Ref<Object> owner, VideoAdListener* listener) override;
    bool isReady(const std::string& placementId) const override;
    // Puts the card on screen at once; every report comes later, from update(). A show while
    // one is running is ignored, so the game hears of one video once.
    void show() override;
    bool isShowing() const override { return showing_; }
    void setBannerPosition(int position) override { bannerPosition_ = position; }
    void showBanner(const std::string& placementId) override { bannerPlacement_ = placementId; }
    // Runs once per frame on the main thread; the only place reports are delivered.
    void update(double dt) override;
    // The card's words ("^advert", "^advert_ends") in the current language; English without.
    void setTexts(const Localization* texts) { texts_ = texts; }

    // Test set-up: a placement that is not ready makes show() report a failed video.
    void setReady(const std::string& placementId, bool ready) { ready_[placementId] = ready; }
    double secondsPerVideo() const { return seconds_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    int bannerPosition() const { return bannerPosition_; }
    const std::string& bannerPlacement() const { return bannerPlacement_; }

private:
    using Report = std::function<void(VideoAdListener&)>;
    void closeCard();

    double seconds_;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    Ref<Object> owner_;
    VideoAdListener* listener_ = nullptr;
    std::map<std::string, bool> ready_;
    std::vector<Report> queued_;
    bool showing_ = false;
    bool started_ = false;
    double elapsed_ = 0;
    int overlay_ = 0;
    Engine* overlayEngine_ = nullptr;
    // The card takes every input while it shows: nothing under it reacts.
    InputBlock block_;
    const Localization* texts_ = nullptr;
    int bannerPosition_ = 0;
    std::string bannerPlacement_;
};

}  // namespace eng
