// House video card: drawn as an engine overlay, timed by frame time, reported from update().
#include "engine/services/HouseVideoAds.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/TextMetrics.h"

namespace eng {

namespace {
// Above every canvas the game can create.
constexpr int cardOrder = 1 << 20;
// Sums of frame lengths fall a hair short of the whole seconds they add up to.
constexpr double timeSlack = 1e-9;
}  // namespace

// A negative length counts as zero; such a video starts and finishes in the first update() after
// show().
HouseVideoAds::HouseVideoAds(double secondsPerVideo) : seconds_(std::max(0.0, secondsPerVideo)) {}

// The overlay callback holds `this`, so it has to be removed before the object goes.
HouseVideoAds::~HouseVideoAds() { closeCard(); }

void HouseVideoAds::initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    // A repeated call still replaces the id and the mode, but readiness is reported only once.
    if (initialized_) return;
    initialized_ = true;
    queued_.push_back([](VideoAdListener& l) { l.OnVideoAdReady(defaultPlacement); });
}

void HouseVideoAds::setListener(Ref<Object> owner, VideoAdListener* listener) {
    owner_ = owner;
    listener_ = listener;
}

bool HouseVideoAds::isReady(const std::string& placementId) const {
    if (!initialized_) return false;
    auto it = ready_.find(placementId);
    // A placement nobody has set counts as ready; only an explicit setReady(id, false) holds it
    // back.
    return it == ready_.end() || it->second;
}

void HouseVideoAds::show() {
    if (showing_) return;
    if (!initialized_) {
        queued_.push_back([](VideoAdListener& l) { l.OnVideoAdError("not initialized"); });
        return;
    }
    if (!isReady(defaultPlacement)) {
        // Result 0 reports a video that did not play, with no card and no started report; one that
        // ran to its end reports 2.
        queued_.push_back([](VideoAdListener& l) { l.OnVideoAdFinished(defaultPlacement, 0); });
        return;
    }
    showing_ = true;
    started_ = false;
    elapsed_ = 0;
    // Without an engine there is no card or input block, yet showing_ is set, so update() still
    // times the video and reports it.
    if (!Engine::exists()) return;
    overlayEngine_ = &engine();
    block_ = InputBlock(*overlayEngine_);
    // The callback reads elapsed_ at each draw, so the countdown and the bar move without
    // registering the overlay again.
    overlay_ = overlayEngine_->addOverlay([this](DrawList& list) {
        float w = static_cast<float>(list.screen.x), h = static_cast<float>(list.screen.y);
        DrawItem card;
        card.space = DrawSpace::Screen;
        card.rect = {0, 0, w, h};
        card.color = {0.06f, 0.06f, 0.09f, 1.0f};
        card.order = cardOrder;
        card.object = "HouseVideoAd";
        list.items.push_back(card);
        DrawItem title = card;
        title.kind = DrawKind::Text;
        title.text = texts_ ? texts_->translate("^advert") : "Advert";
        title.color = Color::white();
        title.fontSize = h * 0.05f;
        title.rect = {0, h * 0.52f, w, h * 0.08f};
        title.fontSize = engine().textMetrics().fit(title.text, title.fontSize, {title.rect.w * 0.92f, title.rect.h});
        list.items.push_back(title);
        DrawItem count = title;
        // Rounded up, so the count reads 3 at the start of a 3 second video and 1 during its last
        // second. The slack keeps a remainder of 2.0000000001 from showing as 3.
        const std::string left = std::to_string(
            static_cast<int>(std::ceil(std::max(0.0, seconds_ - elapsed_ - timeSlack))));
        count.text = texts_ ? texts_->translate("^advert_ends", {left}) : "Back to the game in " + left + " s";
        count.fontSize = h * 0.04f;
        count.rect = {0, h * 0.42f, w, h * 0.07f};
        count.fontSize = engine().textMetrics().fit(count.text, count.fontSize, {count.rect.w * 0.92f, count.rect.h});
        list.items.push_back(count);
        // How much of the video has played.
        DrawItem track = card;
        track.rect = {w * 0.2f, h * 0.36f, w * 0.6f, h * 0.008f};
        track.color = {1, 1, 1, 0.18f};
        list.items.push_back(track);
        DrawItem played = track;
        // A zero-length video shows a full bar instead of dividing by zero.
        float done = seconds_ > 0 ? static_cast<float>(std::clamp(elapsed_ / seconds_, 0.0, 1.0)) : 1.0f;
        played.rect.w = track.rect.w * done;
        played.color = {1.0f, 0.78f, 0.2f, 1.0f};
        list.items.push_back(played);
    });
}

void HouseVideoAds::closeCard() {
    // The handle is valid only for the engine that issued it, so the stored pointer is compared
    // with the current engine before it is used.
    if (overlay_ && Engine::exists() && &engine() == overlayEngine_) overlayEngine_->removeOverlay(overlay_);
    overlay_ = 0;
    overlayEngine_ = nullptr;
    block_.release();
}

void HouseVideoAds::update(double dt) {
    if (showing_) {
        if (!started_) {
            // Queued ahead of the finish below, so even a video that ends within this same update
            // reports its start first.
            started_ = true;
            queued_.push_back([](VideoAdListener& l) { l.OnVideoAdStarted(defaultPlacement); });
        }
        elapsed_ += dt;
        if (elapsed_ + timeSlack >= seconds_) {
            // The state is cleared and the card closed before any report goes out; otherwise a
            // show() from the finish report would be ignored as already running.
            showing_ = false;
            closeCard();
            queued_.push_back([](VideoAdListener& l) { l.OnVideoAdFinished(defaultPlacement, 2); });
        }
    }
    // A listener may show the next video from inside a report; that one queues afresh.
    auto reports = std::move(queued_);
    // A moved-from vector has no guaranteed content, so it is emptied before listeners can queue
    // into it.
    queued_.clear();
    // The listener is checked again for each report, since an earlier one may replace it. Reports
    // that find no listener or owner are dropped, not kept for later.
    for (auto& report : reports)
        if (listener_ && owner_) report(*listener_);
}

}  // namespace eng
