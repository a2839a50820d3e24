// The house video card: when reports arrive, to whom, and what is on screen meanwhile.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/HouseVideoAds.h"
#include "engine/services/JsonLocalization.h"

namespace {

// Plays the house video card on a headless engine and records what its listener hears, in order,
// as short strings. Each test calls make() with a card length, initializes the service and calls
// show(); reports arrive only when a later frame or update() runs. The recorder writes the
// placement and the numeric result into each entry, so one vector comparison checks kind, order
// and count together. What is on screen is read from the backend's last frame.
struct RecordingListener : eng::VideoAdListener {
    std::vector<std::string> calls;
    void OnVideoAdReady(const std::string& p) override { calls.push_back("ready " + p); }
    void OnVideoAdStarted(const std::string& p) override { calls.push_back("started " + p); }
    void OnVideoAdFinished(const std::string& p, int result) override {
        calls.push_back("finished " + p + " " + std::to_string(result));
    }
    void OnVideoAdError(const std::string& m) override { calls.push_back("error " + m); }
};

class HouseVideoAdvertTest : public ::testing::Test {
protected:
    eng::HeadlessBackend backend;
    eng::Engine engine{backend};
    eng::Services services;
    eng::HouseVideoAds* video = nullptr;
    // The listener is registered together with a reference to this object, so resetting it stands
    // for the listener's owner being destroyed.
    std::unique_ptr<eng::Object> owner = std::make_unique<eng::Object>();
    RecordingListener listener;

    // Can be called again within a test: the new service replaces and destroys the old one, so
    // video and the listener have to be set anew each time.
    void make(double seconds) {
        services.video = std::make_unique<eng::HouseVideoAds>(seconds);
        video = static_cast<eng::HouseVideoAds*>(services.video.get());
        engine.setServices(&services);
        video->setListener(eng::Ref<eng::Object>(owner.get()), &listener);
    }
    std::vector<std::string> cardTexts() {
        std::vector<std::string> out;
        for (auto& item : backend.lastFrame().items)
            if (item.object == "HouseVideoAd" && item.kind == eng::DrawKind::Text) out.push_back(item.text);
        return out;
    }
    // Judges only the first sprite the card drew, so the full-screen backdrop has to come before
    // any other sprite of the card.
    bool cardCoversScreen() {
        for (auto& item : backend.lastFrame().items)
            if (item.object == "HouseVideoAd" && item.kind == eng::DrawKind::Sprite)
                return item.space == eng::DrawSpace::Screen && item.rect == eng::Rect{0, 0, 1080, 1920};
        return false;
    }
};

TEST_F(HouseVideoAdvertTest, AVideoRunsItsFrameTimeWithACountdownThenReportsFinishedOnce) {
    make(3.0);
    video->initialize("1234567", false);
    // One frame lets the ready report through, and clearing afterwards leaves only what show()
    // causes.
    engine.run(1);
    listener.calls.clear();
    video->show();
    EXPECT_TRUE(video->isShowing());
    EXPECT_TRUE(listener.calls.empty());

    engine.run(1);
    EXPECT_TRUE(cardCoversScreen());
    // The countdown rounds up: after one frame 2.98 s are left and it says 3. After 61 frames 1.98
    // s are left and it says 2.
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{"Advert", "Back to the game in 3 s"}));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"started video"}));
    engine.run(60);
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{"Advert", "Back to the game in 2 s"}));
    eng::JsonLocalization texts;
    ASSERT_TRUE(texts.load(eng::JsonLocalization::defaultAsset));
    // Code 3 is DE. The texts change while the card is up, so they are looked up as it draws and
    // not once at the start.
    texts.setCurrent(3);
    video->setTexts(&texts);
    engine.run(1);
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{"Werbung", "Zurück zum Spiel in 2 s"}));
    video->show();  // ignored while one runs
    // 62 frames have run since show(), so this stops at frame 179, one short of the end.
    engine.run(179 - 62);
    EXPECT_TRUE(video->isShowing());
    EXPECT_EQ(listener.calls.size(), 1u);

    engine.run(1);  // 180 frames of 1/60 s
    EXPECT_FALSE(video->isShowing());
    // A single "started" also shows that the second show() neither restarted the video nor queued
    // another.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"started video", "finished video 2"}));
    EXPECT_TRUE(cardTexts().empty());
    engine.run(200);
    EXPECT_EQ(listener.calls.size(), 2u);
}

TEST_F(HouseVideoAdvertTest, ReportsComeFromTheNextUpdateNeverFromInsideTheCall) {
    struct Case {
        const char* name;
        bool initialize;
        bool placementReady;
        std::vector<std::string> expected;
    };
    // Result 2 goes with a video that ran to its end and 0 with one that could not be shown.
    // Without initialization there is an error and no finished report.
    const Case cases[] = {
        {"zero seconds", true, true, {"started video", "finished video 2"}},
        {"not initialized", false, true, {"error not initialized"}},
        {"placement not ready", true, false, {"finished video 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(0.0);
        if (c.initialize) video->initialize("1234567", true);
        if (!c.placementReady) video->setReady(eng::HouseVideoAds::defaultPlacement, false);
        // Has to come before the clear: a ready report still waiting would otherwise land among
        // the expected ones.
        video->update(0);  // the ready report, if any
        listener.calls.clear();
        video->show();
        EXPECT_TRUE(listener.calls.empty());
        // A single update must deliver everything. With a length of zero, start and finish both
        // fall into it.
        video->update(1.0 / 60);
        EXPECT_EQ(listener.calls, c.expected);
        EXPECT_FALSE(video->isShowing());
    }
}

TEST_F(HouseVideoAdvertTest, TheCardTakesEveryInputWhileItShows) {
    make(0.5);
    video->initialize("1234567", false);
    engine.run(1);
    // The finger goes down before the card appears, so the game already holds a press that must be
    // ended for it.
    backend.pointerDown({100, 100});
    engine.run(1);
    ASSERT_TRUE(engine.pointer().isHeld());
    video->show();
    engine.run(1);
    EXPECT_TRUE(engine.pointer().cancelled()) << "a finger held when the card came up is let go";
    backend.pointerUp({100, 100});
    // These events arrive while the card is up, and the loop below checks frame by frame that none
    // of them gets through.
    backend.pointerDown({200, 200});
    backend.pressBack();
    for (int i = 0; i < 3; ++i) {
        engine.run(1);
        EXPECT_FALSE(engine.pointer().wentDown() || engine.pointer().isHeld() || engine.pointer().wentUp());
        EXPECT_FALSE(engine.pointer().backPressed());
    }
    // With the 4 frames already run this makes 34, past the 30 that a 0.5 s card lasts.
    engine.run(30);
    EXPECT_FALSE(video->isShowing());
    backend.pressBack();
    engine.run(1);
    EXPECT_TRUE(engine.pointer().backPressed()) << "the input is back once the card has gone";
}

TEST_F(HouseVideoAdvertTest, ADestroyedOwnerHearsNothing) {
    make(0.5);
    video->initialize("1234567", false);
    video->show();
    engine.run(3);
    // Three frames in, the card is still up. The 60 that follow take it well past its end, where
    // "finished" would have been reported.
    owner.reset();
    engine.run(60);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"ready video", "started video"}));
    EXPECT_FALSE(video->isShowing());
    EXPECT_TRUE(cardTexts().empty());  // the card still closes
}

TEST_F(HouseVideoAdvertTest, ReadinessFollowsInitialisationAndTheTestSwitch) {
    make(1.0);
    EXPECT_FALSE(video->isReady("blockBanner"));
    video->initialize("1234567", false);
    EXPECT_TRUE(video->isReady("blockBanner"));
    EXPECT_TRUE(video->isReady(eng::HouseVideoAds::defaultPlacement));
    // Switches off this placement alone; the default one stays ready.
    video->setReady("blockBanner", false);
    EXPECT_FALSE(video->isReady("blockBanner"));
    EXPECT_TRUE(video->isReady(eng::HouseVideoAds::defaultPlacement));
    video->setBannerPosition(0);
    video->showBanner("blockBanner");
    EXPECT_EQ(video->bannerPlacement(), "blockBanner");
    EXPECT_EQ(video->bannerPosition(), 0);
}

}  // namespace
