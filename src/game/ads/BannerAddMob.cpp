// The banner advert network: one full-width banner anchored at the bottom, loaded at scene start.
#include "game/ads/BannerAddMob.h"

#include "engine/Engine.h"
#include "engine/core/Event.h"
#include "engine/services/Services.h"

namespace tess {

namespace {
// Keeps one banner view at a time and remembers its id. Start-up initialises the network before
// requesting a view, and a further request destroys the old view before making the next. The
// service is looked up on each use and may be null, which ends the call early.
eng::BannerAdNetwork* network() {
    eng::Services* s = eng::engine().services();
    return s ? s->banner.get() : nullptr;
}
}  // namespace

void BannerAddMob::onStart() {
    eng::BannerAdNetwork* banner = network();
    if (!banner) {
        eng::engine().log().warning(
            "BannerAddMob: no banner advert service; give the engine its Services before the scene starts");
        return;
    }
    banner->initialize(TESSARINE_BANNER_APP_ID);
    RequestBanner();
}

void BannerAddMob::RequestBanner() {
    eng::BannerAdNetwork* banner = network();
    if (!banner) return;
    // Ids above 0 mean a live view; its load subscription is dropped with it.
    if (bannerView > 0) {
        banner->destroyView(bannerView);
        loaded_.reset();
        bannerView = 0;
    }
    const auto size = banner->adaptiveSize(-1);  // the network's full-width value
    bannerView = banner->createView(TESSARINE_BANNER_UNIT_ID, size);
    banner->load(bannerView);
    // The event passes a view id, so reports for other views are filtered out.
    loaded_ = banner->loaded.listen([this](int view) {
        if (view == bannerView) HandleAdLoaded(view);
    });
}

void BannerAddMob::HandleAdLoaded(int) {}

}  // namespace tess
