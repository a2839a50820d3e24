// A headless engine with the base scene's managers and recording advert/reminder services, for
// the tests of the sounds, the score display, the adverts and the reminders.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "game/ads/BannerAdd.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/GameManager_master.h"

namespace tesstest {

// Stands in for the outside services and builds the base scene on top of them, so that tests can
// read what the game asked for. The fakes record calls and give fixed or preset answers; none
// shows or sends anything. AppWorld hands them to the engine's services and keeps plain pointers
// for the tests. A test sets the answers it needs, calls loadBase, runs some frames and then reads
// the recorded calls.
struct FakeVideo : eng::VideoAdNetwork {
    std::string gameId;
    // Starts as true so that a game passing false can be told from one that never called
    // initialize.
    bool testMode = true;
    bool initialized = false;
    bool ready = false;
    int shows = 0;
    int readyChecks = 0;
    int bannerPosition = -1;
    std::vector<std::string> bannersShown;

    void initialize(const std::string& id, bool test) override {
        gameId = id;
        testMode = test;
        initialized = true;
    }
    bool isInitialized() const override { return initialized; }
    // The listener is dropped, so no result of an advert is reported back.
    void setListener(eng::Ref<eng::Object>, eng::VideoAdListener*) override {}
    bool isReady(const std::string&) const override {
        // The interface makes this call const, but the number of questions is itself a result. The
        // cast is allowed because the object is not created const.
        ++const_cast<FakeVideo*>(this)->readyChecks;
        return ready;
    }
    void show() override { ++shows; }
    // Stays false even after show(), so the game sees no advert on screen; `shows` holds the
    // count.
    bool isShowing() const override { return false; }
    void setBannerPosition(int p) override { bannerPosition = p; }
    void showBanner(const std::string& id) override { bannersShown.push_back(id); }
    void update(double) override {}
};

// Hands out banner views and notes what was done with them. Loading never finishes here: load only
// records the view and isLoaded stays false.
struct FakeBanner : eng::BannerAdNetwork {
    std::string appId;
    std::vector<int> widthsAsked;
    std::map<int, std::pair<std::string, std::pair<int, int>>> views;  // id -> unit, size
    std::vector<int> loads;
    int next = 0;

    void initialize(const std::string& id) override { appId = id; }
    std::pair<int, int> adaptiveSize(int width) const override {
        const_cast<FakeBanner*>(this)->widthsAsked.push_back(width);
        // The same size for any width. What the game asked for is in widthsAsked.
        return {1080, 168};
    }
    int createView(const std::string& unit, std::pair<int, int> size) override {
        // Ids start at 1 and are not reused: after view 1 is destroyed the next is 2, so an old id
        // cannot mean a new view.
        views[++next] = {unit, size};
        return next;
    }
    void destroyView(int view) override { views.erase(view); }
    int viewCount() const override { return static_cast<int>(views.size()); }
    void load(int view) override { loads.push_back(view); }
    bool isLoaded(int) const override { return false; }
    void update(double) override {}
};

// Pending reminders live in `state`, which a test may share between two runs of the game.
struct FakeNotifications : eng::LocalNotifications {
    struct State {
        std::vector<std::vector<eng::NotificationChannel>> initializations;
        std::vector<eng::PendingNotification> pending;
        int nextId = 0;
        bool refuseCreate = false;
    };
    // Shared, so a test can give one run's state to the next and find the reminders still pending
    // after the first run is gone.
    std::shared_ptr<State> state = std::make_shared<State>();

    void initialize(const std::vector<eng::NotificationChannel>& c) override { state->initializations.push_back(c); }
    std::unique_ptr<eng::PendingNotification> create() override {
        // Lets a test play a platform that gives no notification, which the caller must be able to
        // bear.
        if (state->refuseCreate) return nullptr;
        return std::make_unique<eng::PendingNotification>();
    }
    eng::PendingNotification* schedule(const eng::PendingNotification& n) override {
        state->pending.push_back(n);
        // The id goes to the stored copy, not to the caller's object. The returned pointer leads
        // into the vector, so it must not be used after another schedule or a cancelAll.
        state->pending.back().id = ++state->nextId;
        return &state->pending.back();
    }
    // Only the list is emptied. nextId goes on, so later reminders do not take the ids of
    // cancelled ones.
    void cancelAll() override { state->pending.clear(); }
    std::vector<eng::PendingNotification> pending() const override { return state->pending; }
};

// Holds ints and strings in separate maps and has no saved state apart from them: a value counts
// as kept once it is set, and commit does nothing more.
struct FakeStore : eng::PreferenceStore {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    bool open(const std::string&, const std::string&) override { return true; }
    bool hasKey(const std::string& k) const override { return ints.count(k) || strings.count(k); }
    std::string getString(const std::string& k, const std::string& fallback) const override {
        auto it = strings.find(k);
        return it == strings.end() ? fallback : it->second;
    }
    int getInt(const std::string& k, int fallback) const override {
        auto it = ints.find(k);
        return it == ints.end() ? fallback : it->second;
    }
    void setString(const std::string& k, const std::string& v) override { strings[k] = v; }
    void setInt(const std::string& k, int v) override { ints[k] = v; }
    bool commit() override { return true; }
    bool remove() override {
        ints.clear();
        strings.clear();
        return true;
    }
    std::string keepAside() override {
        remove();
        return "aside";
    }
};

inline tess::Sound sound(std::string name, std::string clip, float volume = 1, bool loop = false) {
    tess::Sound s;
    s.name = std::move(name);
    s.clip = {std::move(clip)};
    s.volume = volume;
    s.loop = loop;
    return s;
}

// One headless application per test. The scene pointers stay null until loadBase has run, and the
// fakes can be prepared before that.
struct AppWorld {
    eng::HeadlessBackend backend;
    eng::Services services;  // outlives the engine, whose scenes still reach it when torn down
    eng::Engine engine{backend};
    FakeVideo* video = nullptr;
    FakeBanner* banner = nullptr;
    FakeNotifications* notes = nullptr;

    tess::GameManagerSingleton* app = nullptr;
    tess::GameManager_master* master = nullptr;
    tess::AudioManager* audio = nullptr;
    tess::BannerAdd* ads = nullptr;

    static inline const std::vector<std::string> kSoundNames{"start",  "initBlocks", "drop", "line",
                                                             "blocks", "menu",       "over"};

    AppWorld() {
        auto v = std::make_unique<FakeVideo>();
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
        // The services own the fake.
        video = v.get();
        services.video = std::move(v);
        auto b = std::make_unique<FakeBanner>();
        banner = b.get();
        services.banner = std::move(b);
        auto n = std::make_unique<FakeNotifications>();
        notes = n.get();
        services.notifications = std::move(n);
        engine.setServices(&services);
    }

    // Loads a scene at once, inside the call.
    eng::Scene& load(const std::string& name, std::function<void(eng::Scene&)> build) {
        const std::string path = "Scenes/" + name;
        engine.scenes().registerBuilder(path, std::move(build));
        engine.scenes().setImmediateLoads(true);
        engine.scenes().loadAdditive(path);
        // Switched back so that loads started by the game itself take their normal course over
        // frames.
        engine.scenes().setImmediateLoads(false);
        // The scene is registered by its path but found by its bare name, such as "Base" for
        // "Scenes/Base".
        return *engine.scenes().find(name);
    }

    // The base scene: application manager, event hub, audio (the seven sounds and the music)
    // and the video advert component; `extra` adds components to the same object first.
    eng::Scene& loadBase(std::function<void(eng::GameObject&)> extra = {},
                         std::function<void(tess::AudioManager&)> sounds = {}) {
        // Both functions are captured by value because the builder is stored in the engine and
        // outlives this call.
        return load("Base", [this, extra, sounds](eng::Scene& s) {
            auto& root = s.createRoot("App");
            app = &root.addComponent<tess::GameManagerSingleton>();
            if (extra) extra(root);
            master = &root.addComponent<tess::GameManager_master>();
            audio = &root.addComponent<tess::AudioManager>();
            // A given `sounds` replaces the default list and does not add to it. The music is set
            // afterwards in both cases, so music set by that function is overwritten.
            if (sounds) {
                sounds(*audio);
            } else {
                // The name also gives the clip: "drop" plays sounds/drop.ogg.
                for (auto& name : kSoundNames) audio->sounds.push_back(sound(name, "sounds/" + name + ".ogg"));
            }
            audio->music = sound("music", "sounds/music.ogg", 0.5f, true);
            ads = &root.addComponent<tess::BannerAdd>();
        });
    }

    // n must not be negative, as the cast would turn it into a huge number of frames.
    void frames(int n) { engine.run(static_cast<std::uint64_t>(n)); }
    // Tells whether this source was stopped at some time so far, not whether it is silent now. An
    // empty reference gives false.
    bool stopped(const eng::Ref<eng::AudioSource>& src) const {
        for (auto id : backend.stops())
            if (src && id == src->id()) return true;
        return false;
    }
};

}  // namespace tesstest
