// A small booted game for the flow tests: start-up, game, score and base scenes with just what the flow needs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/services/JsonLocalization.h"
#include "engine/services/Languages.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/flow/BackKeyHandler.h"
#include "game/flow/CanvasPicker.h"
#include "game/flow/ChangeLanguage.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/GameManager_master.h"
#include "game/flow/Loading.h"
#include "game/flow/LocalizedText.h"
#include "game/flow/OptionsMenu.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SettingsMenu.h"
#include "game/flow/ToggleMenu.h"
#include "game/flow/ToggleSettings.h"
#include "game/prefs/MemoryPreferenceStore.h"
#include "game/prefs/Preferences.h"

namespace tess::testing {

// Assembles a complete game on a windowless backend with preferences kept in memory, so that flow
// tests can drive it frame by frame. The constructor sets up services and engine and registers the
// scene builders; nothing is built until boot loads the start-up scene and steps until the home
// screen is up. After that app and hub reach the live managers through the singleton, and the
// other helpers look up children, scenes and sounds.
inline const char* const kMusicClip = "sounds/music.ogg";

struct FlowWorld {
    eng::HeadlessBackend backend;
    eng::Services services;  // outlives the engine
    // Borrowed: the services own the store, and this pointer lets tests read what was committed.
    MemoryPreferenceStore* store = nullptr;
    std::unique_ptr<eng::Engine> engine;
    eng::Sprite musicOn, musicOff, soundOn, soundOff;
    // Goes up on every build of the game scene, which lets tests tell a fresh copy from the old
    // one.
    int gameSceneBuilds = 0;
    // Both Refs are empty until the start-up scene is built.
    eng::Ref<eng::Image> bar;
    eng::Ref<eng::GameObject> startup;

    explicit FlowWorld(const std::string& locale = "en_US",
                       const std::function<void(MemoryPreferenceStore&)>& preset = {}) {
        backend.setLocale(locale);
        auto s = std::make_unique<MemoryPreferenceStore>();
        store = s.get();
        // Runs before the engine exists, so the scenes find the preset values as if saved by an
        // earlier session.
        if (preset) preset(*store);
        services.preferences = std::move(s);
        services.localization = std::make_unique<eng::JsonLocalization>();
        engine = std::make_unique<eng::Engine>(backend);
        engine->setServices(&services);
        auto& scenes = engine->scenes();
        scenes.registerBuilder("Scenes/Startup", [this](eng::Scene& sc) {
            auto& root = sc.createRoot("Loading");
            auto& loading = root.addComponent<Loading>();
            bar = &root.addChild("Bar").addComponent<eng::Image>();
            // Starts empty, so a full bar after boot was filled by the loading code.
            bar->fillAmount = 0;
            loading.progressBar = bar;
            startup = &root;
        });
        scenes.registerBuilder("Scenes/GameScene", [this](eng::Scene& sc) {
            ++gameSceneBuilds;
            sc.createRoot("Board").setActive(false);
        });
        scenes.registerBuilder("Scenes/Score", [](eng::Scene& sc) { sc.createRoot("ScoreRoot").setActive(false); });
        // One builder under two names lets a test load a second set of managers next to the first.
        auto base = [this](eng::Scene& sc) { buildBase(sc); };
        scenes.registerBuilder("Scenes/Base", base);
        scenes.registerBuilder("Scenes/BaseCopy", base);
    }

    void buildBase(eng::Scene& sc) {
        auto& m = sc.createRoot("Managers");
        m.addComponent<GameManagerSingleton>();
        m.addComponent<Preferences>();
        auto& audio = m.addComponent<AudioManager>();
        audio.music.name = "music";
        audio.music.clip.path = kMusicClip;
        audio.music.loop = true;
        auto& hub = m.addComponent<GameManager_master>();
        auto& picker = m.addComponent<CanvasPicker>();
        m.addComponent<PauseMenu>();
        auto& settings = m.addComponent<SettingsMenu>();
        auto& menu = m.addComponent<ToggleMenu>();
        m.addComponent<OptionsMenu>();
        auto& toggles = m.addComponent<ToggleSettings>();
        auto& language = m.addComponent<ChangeLanguage>();
        m.addComponent<BackKeyHandler>();

        auto hidden = [&](const char* name) -> eng::GameObject& {
            auto& go = m.addChild(name);
            go.setActive(false);
            return go;
        };
        picker.homeCanvas = &hidden("Home");
        picker.GameCanvas = &hidden("GameCanvas");
        picker.ScoreCanvas = &hidden("ScoreCanvas");
        settings.settingsMenu = &hidden("Settings");
        menu.menu = &hidden("Menu");
        hub.backgroundLayer = &hidden("Cover");
        auto& mi = m.addChild("MusicImage");
        mi.addComponent<eng::Image>();
        auto& si = m.addChild("SoundImage");
        si.addComponent<eng::Image>();
        toggles.musicImage = &mi;
        toggles.soundImage = &si;
        toggles.spritesToLoad = {&musicOn, &musicOff, &soundOn, &soundOff};
        auto& dd = m.addChild("LanguageDropdown").addComponent<eng::Dropdown>();
        for (const eng::Language* l : eng::Languages::entries()) dd.options.emplace_back(l->storeValue);
        language.m_Dropdown = &dd;
        auto& label = m.addChild("PlayLabel");
        label.addComponent<eng::Text>("^play");
        label.addComponent<LocalizedText>();
    }

    // Runs the start-up scene until the home screen has taken over.
    void boot() {
        engine->scenes().loadAdditive("Scenes/Startup");
        // The manager does not exist during the first frames, hence the null check before its
        // state is read. After 60 steps the loop gives up without an error, so callers have to
        // check the result themselves.
        for (int i = 0; i < 60 && !(app() && app()->state == GameManagerSingleton::GameState::MAIN && startup &&
                                    !startup->activeSelf());
             ++i)
            engine->step();
    }

    void frames(int n) { engine->run(static_cast<std::uint64_t>(n)); }
    // Null until the base scene has been built; hub passes that null on.
    GameManagerSingleton* app() const { return GameManagerSingleton::instance.get(); }
    GameManager_master* hub() const { return app() ? app()->master.get() : nullptr; }
    // Uses app unchecked, so this and child, which relies on it, may be called only once the
    // managers exist.
    eng::GameObject* managers() const { return &app()->gameObject(); }
    eng::GameObject* child(const char* name) const { return managers()->findChild(name); }
    eng::Scene* scene(const char* name) const { return engine->scenes().find(name); }
    // Gives an empty string when no scene is active.
    std::string activeName() const {
        auto* s = engine->scenes().activeScene();
        return s ? s->name() : "";
    }
    // Counts how often the clip was started, not whether it is playing now.
    int musicPlays() const {
        int n = 0;
        for (auto& r : backend.sounds())
            if (r.clip == kMusicClip) ++n;
        return n;
    }
    std::string label() const { return child("PlayLabel")->getComponent<eng::Text>()->text; }
};

}  // namespace tess::testing
