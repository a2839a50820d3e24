// House banner views: requests fill after a short wait; loaded views draw as an engine overlay.
#include "engine/services/HouseBannerAds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/TextMetrics.h"

namespace eng {

namespace {
// Above the game's canvases, below the full-screen video card.
constexpr int bannerOrder = (1 << 20) - 1;
// Summed frame lengths can end just under loadSeconds; without this slack such a view would wait
// one frame more.
constexpr double timeSlack = 1e-9;
// With no engine the sizes are worked out for 320 x 480, where adaptiveSize(-1) gives {320, 24}.
Vec2i screenOrDefault() { return Engine::exists() ? engine().screenSize() : Vec2i{320, 480}; }
}  // namespace

HouseBannerAds::~HouseBannerAds() {
    // With no views left, syncOverlay() takes the overlay down; its callback holds `this` and must
    // not outlive the object.
    views_.clear();
    syncOverlay();
}

void HouseBannerAds::initialize(const std::string& appId) {
    appId_ = appId;
    initialized_ = true;
}

std::pair<int, int> HouseBannerAds::adaptiveSize(int width) const {
    Vec2i screen = screenOrDefault();
    // Any negative width, not just -1, means the full screen width.
    int w = width < 0 ? screen.x : width;
    // The canvases' own scale: the reference area fits the screen either way.
    double k = std::min(screen.x / 1080.0, screen.y / 1920.0);
    // A 540 x 960 screen gives k = 0.5 and a height of 48; the floor of 1 keeps the strip from
    // vanishing on a tiny one.
    int h = std::max(1, static_cast<int>(std::lround(96 * k)));
    return {w, h};
}

int HouseBannerAds::createView(const std::string& unitId, std::pair<int, int> size) {
    // Ids start at 1 and are not reused after a destroy. A size equal to the present full-width
    // one marks the view to follow later screen changes.
    views_[++nextView_] = View{unitId, size, size == adaptiveSize(-1)};
    return nextView_;
}

void HouseBannerAds::destroyView(int view) {
    views_.erase(view);
    syncOverlay();
}

void HouseBannerAds::load(int view) {
    auto it = views_.find(view);
    if (!initialized_ || it == views_.end()) return;
    // `loaded` is left as it was, so a view being reloaded keeps its strip on screen during the
    // new wait.
    it->second.loading = true;
    it->second.waited = 0;
}

bool HouseBannerAds::isLoaded(int view) const {
    auto it = views_.find(view);
    return it != views_.end() && it->second.loaded;
}

void HouseBannerAds::update(double dt) {
    std::vector<int> done;
    for (auto& [id, v] : views_) {
        if (!v.loading) continue;
        v.waited += dt;
        if (v.waited + timeSlack >= loadSeconds) {
            v.loading = false;
            v.loaded = true;
            // Ids are collected because a handler that destroys a view would otherwise erase from
            // the map being walked.
            done.push_back(id);
        }
    }
    // Run every frame, this also puts the overlay up again when the current engine is no longer
    // the one that held it.
    syncOverlay();
    // Raised after the bookkeeping, so a handler may destroy or reload views freely.
    for (int id : done)
        if (views_.count(id)) loaded.raise(id);
}

void HouseBannerAds::syncOverlay() {
    bool anyLoaded = std::any_of(views_.begin(), views_.end(), [](auto& e) { return e.second.loaded; });
    bool ours = Engine::exists() && &engine() == overlayEngine_;
    if (!anyLoaded || !Engine::exists()) {
        // The handle belongs to the engine that gave it. If another is current, both are forgotten
        // without a call through the old pointer.
        if (overlay_ && ours) overlayEngine_->removeOverlay(overlay_);
        overlay_ = 0;
        overlayEngine_ = nullptr;
        return;
    }
    if (overlay_ && ours) return;
    overlayEngine_ = &engine();
    overlay_ = overlayEngine_->addOverlay([this](DrawList& list) {
        for (auto& [id, v] : views_) {
            if (!v.loaded) continue;
            // Worked out at each draw, so a resized window gets a fitting strip at once; other
            // views keep the size they were created with.
            const std::pair<int, int> size = v.adaptive ? adaptiveSize(-1) : v.size;
            float w = static_cast<float>(size.first), h = static_cast<float>(size.second);
            DrawItem strip;
            strip.space = DrawSpace::Screen;
            strip.rect = {(static_cast<float>(list.screen.x) - w) * 0.5f, 0, w, h};
            strip.color = {0.16f, 0.18f, 0.24f, 1};
            strip.order = bannerOrder;
            strip.object = "HouseBanner";
            list.items.push_back(strip);
            DrawItem label = strip;
            label.kind = DrawKind::Text;
            label.text = texts_ ? texts_->translate("^advert") : "Advert";
            label.color = {0.85f, 0.87f, 0.92f, 1};
            label.fontSize = h * 0.45f;
            // The text starts at 45% of the strip's height and is fitted to 92% of its width,
            // which leaves a margin for long translations.
            label.fontSize = engine().textMetrics().fit(label.text, label.fontSize,
                                                        {label.rect.w * 0.92f, label.rect.h});
            list.items.push_back(label);
        }
    });
}

}  // namespace eng
