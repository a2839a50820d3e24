// The house banner: views, a request that fills after a short wait, and the strip it draws.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/HouseBannerAds.h"
#include "engine/services/JsonLocalization.h"

namespace {

// Drives eng::HouseBannerAds frame by frame and checks two outputs: the ids sent through its
// loaded event and the rectangles drawn in the last frame. SetUp() hands the banner to the
// engine's services, so engine.run(n) advances its timer and draws it. A view is created with a
// size, then loaded, and appears only once its request has filled. Results are read after a run,
// because the recorded frame does not change until another is drawn.
class HouseBannerAdvertTest : public ::testing::Test {
protected:
    eng::HeadlessBackend backend;
    eng::Engine engine{backend};
    eng::Services services;
    eng::HouseBannerAds* banner = nullptr;
    std::vector<int> loaded;

    void SetUp() override {
        services.banner = std::make_unique<eng::HouseBannerAds>();
        // The cast holds because the line above stored exactly this type. services keeps
        // ownership, so the raw pointer is good only as long as services.banner is not replaced.
        banner = static_cast<eng::HouseBannerAds*>(services.banner.get());
        engine.setServices(&services);
        banner->loaded.add([this](int id) { loaded.push_back(id); });
        banner->initialize("app");
    }
    // Gives one rectangle per banner sprite in the last frame, so an empty result means no strip
    // was drawn.
    std::vector<eng::Rect> strips() {
        std::vector<eng::Rect> out;
        for (auto& item : backend.lastFrame().items)
            if (item.object == "HouseBanner" && item.kind == eng::DrawKind::Sprite) out.push_back(item.rect);
        return out;
    }
};

TEST_F(HouseBannerAdvertTest, ARequestFillsAfterHalfASecondAndTheStripStays) {
    auto size = banner->adaptiveSize(-1);
    EXPECT_EQ(size, (std::pair<int, int>{1080, 96}));
    int view = banner->createView("unit", size);
    EXPECT_GT(view, 0);
    banner->load(view);
    // The wait is 30 frames of 1/60 s: after 29 nothing may have happened, and the next one fills
    // the request.
    engine.run(29);
    EXPECT_FALSE(banner->isLoaded(view));
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(strips().empty());
    engine.run(1);
    EXPECT_TRUE(banner->isLoaded(view));
    EXPECT_EQ(loaded, (std::vector<int>{view}));
    engine.run(600);
    // Ten more seconds bring no second event, so one load() reports once.
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(strips(), (std::vector<eng::Rect>{{0, 0, 1080, 96}}));
}

TEST_F(HouseBannerAdvertTest, ANewRequestAfterDestroyLeavesOneViewAndOneStrip) {
    int first = banner->createView("unit", banner->adaptiveSize(-1));
    banner->load(first);
    engine.run(30);
    banner->destroyView(first);
    EXPECT_EQ(banner->viewCount(), 0);
    // A new frame is needed here, as the last recorded one was drawn before the view was
    // destroyed.
    engine.run(1);
    EXPECT_TRUE(strips().empty());

    int second = banner->createView("unit", {320, 50});
    EXPECT_NE(second, first);
    banner->load(second);
    banner->load(first);  // gone: ignored
    engine.run(30);
    EXPECT_EQ(banner->viewCount(), 1);
    // The load of the destroyed view adds no third entry, and the new view has an id of its own,
    // so a late call cannot hit the wrong view.
    EXPECT_EQ(loaded, (std::vector<int>{first, second}));
    // A narrow strip is centred: (1080 - 320) / 2 = 380.
    EXPECT_EQ(strips(), (std::vector<eng::Rect>{{380, 0, 320, 50}}));
}

TEST_F(HouseBannerAdvertTest, ASizeFitsTheGivenWidthAndSmallScreens) {
    EXPECT_EQ(banner->adaptiveSize(400), (std::pair<int, int>{400, 96}));
    // A small window's banner shrinks with the game area instead of covering its controls.
    backend.setScreenSize({480, 800});
    // The height keeps the proportion of 96 to a 1920 high screen: 800 * 96 / 1920 = 40, and 380
    // gives 19 below.
    EXPECT_EQ(banner->adaptiveSize(-1), (std::pair<int, int>{480, 40}));
    backend.setScreenSize({360, 380});
    EXPECT_EQ(banner->adaptiveSize(-1), (std::pair<int, int>{360, 19}));
}

TEST_F(HouseBannerAdvertTest, AFullWidthBannerFollowsTheWindowAndSaysAdvertInTheLanguage) {
    eng::JsonLocalization texts;
    ASSERT_TRUE(texts.load(eng::JsonLocalization::defaultAsset));
    // Code 7 is PL in the language table.
    texts.setCurrent(7);
    banner->setTexts(&texts);
    int view = banner->createView("unit", banner->adaptiveSize(-1));
    banner->load(view);
    engine.run(31);
    EXPECT_EQ(strips(), (std::vector<eng::Rect>{{0, 0, 1080, 96}}));
    backend.setScreenSize({540, 400});
    engine.run(1);
    // The view was made 1080 wide, yet after the resize it takes the new width, and its height
    // becomes 400 * 96 / 1920 = 20.
    EXPECT_EQ(strips(), (std::vector<eng::Rect>{{0, 0, 540, 20}}));
    std::vector<std::string> words;
    for (auto& item : backend.lastFrame().items)
        if (item.object == "HouseBanner" && item.kind == eng::DrawKind::Text) words.push_back(item.text);
    EXPECT_EQ(words, (std::vector<std::string>{"Reklama"}));
}

}  // namespace
