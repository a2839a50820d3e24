// The banner advert network: one full-width banner anchored at the bottom, loaded at scene start.
#pragma once

#include "engine/core/Component.h"

namespace tess {

class BannerAddMob : public eng::Cloneable<BannerAddMob> {
public:
    int bannerView = 0;  // the network's view id; 0 for none

    // Initialises the network with the build's application id, then requests a banner.
    void onStart() override;

    // Replaces any current view by a new one and loads an ad into it.
    void RequestBanner();
    // A loaded banner needs nothing from the game.
    void HandleAdLoaded(int view);

private:
    eng::Subscription loaded_;  // the current view's load report; the banner stays on screen when it goes
};

}  // namespace tess
