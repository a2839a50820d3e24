// The video advert network: initialises it, shows a video after a game, can place its banner.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace tess {

class GameContext;

class BannerAdd : public eng::Cloneable<BannerAdd> {
public:
    std::string gameId = TESSARINE_VIDEO_GAME_ID;
    std::string placementId = "blockBanner";
    eng::Ref<GameContext> SingletonInstance;

    // Initialises the network (test mode off) and registers as the application manager's ads.
    void onStart() override;

    // Shows a video in the network's default placement and stops the music if it is on.
    void ShowVideoAd();
    // Shows the network's banner at the bottom once its placement is ready.
    void ShowBannerAd();

private:
    eng::Task ShowBannerWhenReady();
};

}  // namespace tess
