// The sound registry: switches, lookup by name, restarts and the music.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/score/AppWorld.h"

using tesstest::AppWorld;

// The tests play and stop sounds by name, and the music, through the AudioManager of the base
// scene, then read the outcome from the sources and from the backend's record of started clips.
// takePlayed empties that record as it returns it, so tests that count starts drain it after
// loading and see one step at a time. The sound and music switches sit on the app object and are
// set directly.
TEST(AudioManager, GivesEverySoundItsOwnSourceAndRegisters) {
    AppWorld w;
    w.loadBase();
    std::vector<eng::AudioSource*> sources;
    w.audio->gameObject().getComponentsInChildren<eng::AudioSource>(sources, true);
    // The extra source belongs to the music, which is kept apart from the named sounds.
    EXPECT_EQ(sources.size(), AppWorld::kSoundNames.size() + 1);
    for (auto& s : w.audio->sounds) ASSERT_TRUE(s.source) << s.name;
    ASSERT_TRUE(w.audio->music.source);
    EXPECT_TRUE(w.audio->music.source->loop);
    EXPECT_FLOAT_EQ(w.audio->music.source->volume, 0.5f);
    EXPECT_EQ(w.app->audioManager.get(), w.audio);
}

TEST(AudioManager, PlayHonoursTheSoundSwitchAndMissingNamesAreSilent) {
    AppWorld w;
    w.loadBase();
    w.backend.takePlayed();
    const std::size_t logged = w.engine.log().lines().size();

    w.app->hasSound = false;
    w.audio->Play("drop");
    EXPECT_TRUE(w.backend.takePlayed().empty());

    w.app->hasSound = true;
    w.audio->Play("drop");
    w.audio->Play("drop");  // restarts: a second request from the start
    w.audio->Play("Drop");  // names are compared exactly
    w.audio->Play("nothing");
    EXPECT_EQ(w.backend.takePlayed(), (std::vector<std::string>{"drop", "drop"}));
    EXPECT_EQ(w.engine.log().lines().size(), logged);
}

TEST(AudioManager, WithEqualNamesOnlyTheFirstPlaysAndStops) {
    AppWorld w;
    w.loadBase({}, [](tess::AudioManager& a) {
        // Both entries share a name but not a file. The backend reports the file's base name, so
        // drop_a shows which of them played.
        a.sounds.push_back(tesstest::sound("drop", "sounds/drop_a.ogg"));
        a.sounds.push_back(tesstest::sound("drop", "sounds/drop_b.ogg"));
    });
    w.backend.takePlayed();
    w.audio->Play("drop");
    EXPECT_EQ(w.backend.takePlayed(), std::vector<std::string>{"drop_a"});
    w.audio->Stop("drop");
    EXPECT_TRUE(w.stopped(w.audio->sounds[0].source));
    // The second source never played, yet does not count as stopped: the helper reports a stop
    // request, not mere silence.
    EXPECT_FALSE(w.stopped(w.audio->sounds[1].source));
}

TEST(AudioManager, MusicRestartsWhenOnAndStopsWhateverTheSwitch) {
    AppWorld w;
    w.loadBase();
    w.backend.takePlayed();

    w.audio->PlayMusic();
    w.audio->PlayMusic();
    EXPECT_EQ(w.backend.takePlayed(), (std::vector<std::string>{"music", "music"}));

    w.app->hasMusic = false;
    w.audio->PlayMusic();
    EXPECT_TRUE(w.backend.takePlayed().empty());
    // The switch is still off here. If StopMusic obeyed it, music started earlier could not be
    // silenced after switching off.
    w.audio->StopMusic();
    EXPECT_TRUE(w.stopped(w.audio->music.source));
}
