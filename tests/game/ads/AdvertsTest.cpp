// Both advert networks: initialisation, the video after a game, the polled banner, one banner view.
#include <gtest/gtest.h>

#include "game/ads/BannerAddMob.h"
#include "game/score/AppWorld.h"

namespace {

using tesstest::AppWorld;

// The tests load a scene on fake networks, drive the advert components by calls or by passing
// frames, and check what the fakes recorded. The video and placement tests use the ads object of
// the base scene, while the banner view tests load an Ads scene of their own that holds a
// BannerAddMob. Polling is measured by comparing the count of readiness checks before and after a
// run of frames.
TEST(Advert, VideoNetworkStartsWithTheBuildsGameIdOutOfTestMode) {
    AppWorld w;
    w.loadBase();
    EXPECT_TRUE(w.video->initialized);
    EXPECT_EQ(w.video->gameId, TESSARINE_VIDEO_GAME_ID);
    EXPECT_FALSE(w.video->testMode);
    EXPECT_EQ(w.app->ads.get(), w.ads);
}

TEST(Advert, ShowingTheVideoStopsTheMusicOnlyWhenMusicIsOn) {
    for (bool musicOn : {true, false}) {
        AppWorld w;
        w.loadBase();
        w.audio->PlayMusic();
        // Switched only after PlayMusic, which starts nothing while the switch is off. The source
        // is therefore playing in both passes, and the checks can tell a stop from music that
        // never began.
        w.app->hasMusic = musicOn;
        w.ads->ShowVideoAd();
        EXPECT_EQ(w.video->shows, 1);
        EXPECT_EQ(w.stopped(w.audio->music.source), musicOn) << "music on: " << musicOn;
        EXPECT_EQ(w.audio->music.source->isPlaying(), !musicOn);
    }
}

TEST(Advert, BannerWaitsForItsPlacementAskingEveryFifthOfASecond) {
    AppWorld w;
    w.loadBase();
    w.ads->ShowBannerAd();
    EXPECT_EQ(w.video->readyChecks, 1);
    w.frames(600);  // 10 s: never ready, never given up
    // One check came at once; 10 s at one check per 0.2 s adds 50. The tolerance of 1 allows for
    // rounding to whole frames.
    EXPECT_NEAR(w.video->readyChecks, 1 + 50, 1);
    EXPECT_TRUE(w.video->bannersShown.empty());

    w.video->ready = true;
    // At 60 frames a second, 12 frames are 0.2 s, long enough for the next check to see the flag.
    w.frames(12);
    EXPECT_EQ(w.video->bannerPosition, 0);
    EXPECT_EQ(w.video->bannersShown, std::vector<std::string>{"blockBanner"});
    const int checks = w.video->readyChecks;
    // Another second would add about five checks if polling went on after the banner was shown.
    w.frames(60);
    EXPECT_EQ(w.video->readyChecks, checks);
}

struct BannerWorld : AppWorld {
    tess::BannerAddMob* mob = nullptr;
    BannerWorld() {
        load("Ads", [this](eng::Scene& s) { mob = &s.createRoot("Banner").addComponent<tess::BannerAddMob>(); });
    }
};

TEST(BannerAddMob, LoadsOneFullWidthBottomBannerAtStart) {
    BannerWorld w;
    EXPECT_EQ(w.banner->appId, TESSARINE_BANNER_APP_ID);
    EXPECT_EQ(w.banner->widthsAsked, std::vector<int>{-1});
    ASSERT_EQ(w.banner->viewCount(), 1);
    const auto& [unit, size] = w.banner->views.at(w.mob->bannerView);
    EXPECT_EQ(unit, TESSARINE_BANNER_UNIT_ID);
    EXPECT_EQ(size, std::make_pair(1080, 168));
    EXPECT_EQ(w.banner->loads, std::vector<int>{w.mob->bannerView});
}

TEST(BannerAddMob, ASecondRequestReplacesTheViewAndItsHandler) {
    BannerWorld w;
    // Kept because the second request overwrites bannerView with the new id.
    const int first = w.mob->bannerView;
    w.mob->RequestBanner();
    EXPECT_EQ(w.banner->viewCount(), 1);
    EXPECT_EQ(w.banner->views.count(first), 0u);
    // A handler left over from the first request would make this 2.
    EXPECT_EQ(w.banner->loaded.size(), 1u);
    w.banner->loaded.raise(w.mob->bannerView);  // the handler does nothing, but must be safe

    w.mob->gameObject().destroy();
    w.frames(1);
    EXPECT_TRUE(w.banner->loaded.empty());
    EXPECT_EQ(w.banner->viewCount(), 1) << "the banner stays on screen";
}

}  // namespace
