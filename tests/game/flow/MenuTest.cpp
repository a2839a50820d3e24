// The menu components: one subscription per row across hide/show, panels, music and the switches.
#include <gtest/gtest.h>

#include "game/flow/FlowWorld.h"

namespace {

using tess::testing::FlowWorld;

// Boots the menu scene and raises events on its hub, then checks what the subscribed components
// did to the panels, the application flags, the music and the pictures. This first test guards the
// wiring the others rest on: switching the managers off must release the subscriptions, and
// switching them on must restore the same number.
TEST(MenuSubscriptions, OnePerRowAfterHideAndShow) {
    FlowWorld w;
    w.boot();
    auto* hub = w.hub();
    auto counts = [&] {
        // The order matters, as the counts are compared by position with the expected list.
        return std::vector<std::size_t>{hub->PlayLevelEvent.size(),   hub->QuitEvent.size(),
                                        hub->EndOfLevelEvent.size(),  hub->PlayFromScoreEvent.size(),
                                        hub->ReloadLevelEvent.size(), hub->PauseOnEvent.size(),
                                        hub->PauseOffEvent.size(),    hub->SettingsOnEvent.size(),
                                        hub->SettingsOffEvent.size(), hub->MenuOnEvent.size(),
                                        hub->MenuOffEvent.size(),     hub->ToggleMusicEvent.size(),
                                        hub->ToggleSoundEvent.size()};
    };
    // The quit event has three handlers and the reload event two, so a count above 1 is not in
    // itself a double subscription.
    const std::vector<std::size_t> expected{1, 3, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(counts(), expected);
    // Two rounds, because a handler that stayed subscribed or was added twice would make the
    // counts grow from one round to the next.
    for (int i = 0; i < 2; ++i) {
        w.managers()->setActive(false);
        EXPECT_EQ(counts(), std::vector<std::size_t>(expected.size(), 0));
        w.managers()->setActive(true);
        EXPECT_EQ(counts(), expected);
    }
}

TEST(MenuPanels, QuitFromThePauseMenuGoesHomeAndHidesTheMenu) {
    FlowWorld w;
    w.boot();
    w.hub()->CallPlayLevelToggle();
    w.hub()->CallPauseLevelEvent();
    w.hub()->CallEventPauseMenuOn();
    ASSERT_TRUE(w.child("Menu")->activeSelf());
    ASSERT_TRUE(w.app()->isPaused && w.app()->isMenuOn);
    // Taken just before quitting, so that music started by boot or by the menu calls is not
    // counted.
    const int music = w.musicPlays();
    w.hub()->CallQuitToggle();
    EXPECT_TRUE(w.child("Home")->activeSelf());
    EXPECT_FALSE(w.child("GameCanvas")->activeSelf());
    EXPECT_FALSE(w.child("Menu")->activeSelf());
    EXPECT_FALSE(w.app()->isPaused || w.app()->isMenuOn);
    EXPECT_EQ(w.app()->state, tess::GameManagerSingleton::GameState::MAIN);
    EXPECT_GE(w.musicPlays() - music, 2);  // every handler that starts the music starts it again
}

TEST(MenuPanels, SettingsAndMenuTouchTheMusicOnlyWhenItIsOn) {
    for (bool hasMusic : {true, false}) {
        FlowWorld w;
        w.boot();
        // Set directly on the application and not through the toggle event, which would itself
        // start or stop music and disturb the counts.
        w.app()->hasMusic = hasMusic;
        const auto stopsBefore = w.backend.stops().size();
        const int playsBefore = w.musicPlays();
        w.hub()->CallEventSettingsMenuOn();
        EXPECT_TRUE(w.child("Settings")->activeSelf());
        EXPECT_TRUE(w.app()->isSettingsOn);
        w.hub()->CallEventSettingsMenuOff();
        EXPECT_FALSE(w.child("Settings")->activeSelf());
        EXPECT_FALSE(w.app()->isSettingsOn);
        w.hub()->CallEventPauseMenuOn();
        w.hub()->CallEventPauseMenuOff();
        // Settings and menu each stop the music when opened and start it when closed, which gives
        // 2 starts and 2 stops. With the music off both differences stay 0.
        EXPECT_EQ(w.musicPlays() - playsBefore, hasMusic ? 2 : 0);
        EXPECT_EQ(w.backend.stops().size() - stopsBefore, hasMusic ? 2u : 0u);
    }
}

TEST(MenuPanels, MenuOnWithoutAPanelChangesNothing) {
    FlowWorld w;
    w.boot();
    // Takes the panel reference away while the handler stays subscribed, so the event still
    // arrives but finds nothing to show.
    w.managers()->getComponent<tess::ToggleMenu>()->menu.reset();
    const auto stops = w.backend.stops().size();
    w.hub()->CallEventPauseMenuOn();
    EXPECT_FALSE(w.app()->isMenuOn);
    // The music must go on too: the missing panel has to be noticed before the flag or the sound
    // is touched.
    EXPECT_EQ(w.backend.stops().size(), stops);
}

TEST(MenuSwitches, MusicAndSoundFlipTheirPictures) {
    FlowWorld w;
    w.boot();
    auto* music = w.child("MusicImage")->getComponent<eng::Image>();
    auto* sound = w.child("SoundImage")->getComponent<eng::Image>();
    w.hub()->CallToggleMusic();
    EXPECT_FALSE(w.app()->hasMusic);
    // Compared by address: the image must point at the world's own sprite object.
    EXPECT_EQ(music->sprite, &w.musicOff);
    // Read after switching off, so the check below sees exactly one start from switching on again.
    const int plays = w.musicPlays();
    w.hub()->CallToggleMusic();
    EXPECT_TRUE(w.app()->hasMusic);
    EXPECT_EQ(music->sprite, &w.musicOn);
    EXPECT_EQ(w.musicPlays(), plays + 1);

    w.hub()->CallToggleSound();
    EXPECT_FALSE(w.app()->hasSound);
    EXPECT_EQ(sound->sprite, &w.soundOff);
    w.hub()->CallToggleSound();
    EXPECT_EQ(sound->sprite, &w.soundOn);
}

}  // namespace
