// The video advert network: initialises it, shows a video after a game, can place its banner.
#include "game/ads/BannerAdd.h"

#include "engine/Engine.h"
#include "engine/services/Services.h"
#include "game/audio/AudioManager.h"
#include "game/context/GameContext.h"

namespace tess {

namespace {
// Looks the video service up afresh on every use, so a run without it skips the adverts instead of
// following a null pointer. Start-up initialises the network and puts this object in the game
// manager's ads field; showing a video also stops the music through that manager, while the banner
// is left to a polling task.
eng::VideoAdNetwork* network() {
    eng::Services* s = eng::engine().services();
    return s ? s->video.get() : nullptr;
}
}  // namespace

void BannerAdd::onStart() {
    if (auto* video = network())
        video->initialize(gameId, false);
    else
        eng::engine().log().warning(
            "BannerAdd: no video advert service; give the engine its Services before the scene starts");
    SingletonInstance = GameContext::instance;
    if (auto* app = SingletonInstance.get()) app->ads = this;
}

void BannerAdd::ShowVideoAd() {
    if (auto* video = network()) video->show();
    GameContext* app = SingletonInstance.get();
    if (app && app->hasMusic && app->audioManager) app->audioManager->StopMusic();
}

void BannerAdd::ShowBannerAd() { startTask(ShowBannerWhenReady()); }

eng::Task BannerAdd::ShowBannerWhenReady() {
    for (;;) {
        eng::VideoAdNetwork* video = network();
        if (video && video->isReady(placementId)) {
            video->setBannerPosition(0);  // bottom centre
            video->showBanner(placementId);
            co_return;
        }
        // Without a service or a ready placement the loop keeps asking, about five times a second.
        co_await eng::WaitSeconds{0.2};
    }
}

}  // namespace tess
