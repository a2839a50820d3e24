// The preferences component over an in-memory store: first run, loading rules, saving.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "game/prefs/MemoryPreferenceStore.h"
#include "game/prefs/Preferences.h"

namespace {

using tess::testing::MemoryPreferenceStore;
using Value = MemoryPreferenceStore::Value;

// Starts the preferences component in a scene of its own over a MemoryPreferenceStore. The order
// in the constructor carries the tests: the preset fills the store, the services take it over, and
// only then does the scene load and the component read it. Tests then look at the component's
// fields for what was loaded and at `committed` for what was saved. Both pointers are borrowed,
// the store from the services and the component from the scene.
struct PrefsWorld {
    eng::HeadlessBackend backend;
    eng::Services services;  // outlives the engine
    MemoryPreferenceStore* store = nullptr;
    std::unique_ptr<eng::Engine> engine;
    tess::Preferences* prefs = nullptr;

    explicit PrefsWorld(const std::function<void(MemoryPreferenceStore&)>& preset = {}) {
        auto s = std::make_unique<MemoryPreferenceStore>();
        store = s.get();
        if (preset) preset(*store);
        services.preferences = std::move(s);
        engine = std::make_unique<eng::Engine>(backend);
        engine->setServices(&services);
        engine->scenes().setImmediateLoads(true);
        engine->scenes().registerBuilder("Scenes/P", [this](eng::Scene& sc) {
            prefs = &sc.createRoot("Prefs").addComponent<tess::Preferences>();
        });
        engine->scenes().loadAdditive("Scenes/P");
    }
};

}  // namespace

TEST(PrefsLoad, FirstRunCommitsEveryKeyWithItsDefault) {
    PrefsWorld w;
    ASSERT_TRUE(w.prefs->loaded());
    // The maps are compared whole, so a key too many fails as well as one missing. languageInit
    // stays 0 because no language has been chosen yet.
    const std::map<std::string, Value> expected{{"prff", tess::JsonPrefs{}.toJson()},
                                                {"music", 1},
                                                {"sounds", 1},
                                                {"vibrate", 0},
                                                {"notifications", 1},
                                                {"score", 0},
                                                {"language", std::string("EN")},
                                                {"languageInit", 0}};
    EXPECT_EQ(w.store->committed, expected);
    // Loading and saving the defaults must share a single opening of the store.
    EXPECT_EQ(w.store->opens, 1);
    // The build settings reach the store unchanged (their values stay out of the test output).
    EXPECT_TRUE(w.store->password == tess::Preferences::uuu && w.store->password.size() == 7u);
    EXPECT_TRUE(w.store->salt == tess::Preferences::ppp && w.store->salt.size() == 16u);
    const std::vector<std::pair<std::string, int>> settings{
        {"music", 1}, {"sounds", 1}, {"vibrate", 0}, {"notifications", 1}, {"score", 0}};
    // A list and not a map, so the order counts. Another test finds "vibrate" by its index 2.
    EXPECT_EQ(w.prefs->settingValues, settings);
}

TEST(PrefsLoad, StoredValuesAreTakenAndNegativeCoinsLoadAsZeroUntilSaved) {
    tess::JsonPrefs stored;
    // Loads as 0 in memory only. The stored text keeps its -50 until saveValues is called.
    stored.totalCoins = -50;
    stored.highScore = 321;
    const std::string storedText = stored.toJson();
    PrefsWorld w([&](MemoryPreferenceStore& s) {
        s.values["prff"] = storedText;
        s.values["vibrate"] = 1;
        // A language without its flag is still taken, while languageInit falls back to 0.
        s.values["language"] = std::string("FR");  // no "languageInit"
    });
    EXPECT_EQ(w.prefs->jsonPrefs.totalCoins, 0);
    EXPECT_EQ(w.prefs->jsonPrefs.highScore, 321);
    EXPECT_EQ(w.prefs->language, "FR");
    EXPECT_EQ(w.prefs->languageInit, 0);
    EXPECT_EQ(w.prefs->settingValues[2], (std::pair<std::string, int>{"vibrate", 1}));
    // The load has committed, since the preset filled only the working set, but it wrote the
    // record back exactly as it was read.
    EXPECT_EQ(std::get<std::string>(w.store->committed["prff"]), storedText);

    // Now the record is written from memory, so the 0 replaces the -50.
    w.prefs->saveValues();
    const auto saved = tess::JsonPrefs::fromJson(std::get<std::string>(w.store->committed["prff"]));
    EXPECT_EQ(saved.totalCoins, 0);
    EXPECT_EQ(saved.highScore, 321);
    EXPECT_EQ(w.store->committed["vibrate"], Value(1));
}

TEST(PrefsLoad, NegativeCountsAreTakenAsReadAndWrittenBackUnchanged) {
    // Using a tool the player does not hold leaves its count at -1, and a record may carry any
    // value in the fields no game reads: only the coins are raised on load.
    tess::JsonPrefs stored;
    stored.totalCross = -1;
    stored.totalBombs = -2;
    stored.totalTNT = std::numeric_limits<int>::min();
    stored.totalLines = -4;
    stored.currentLines = -1;
    stored.nextTotalPointsForTNT = -30500;
    stored.totalScore = -7;
    stored.highScore = -1;
    stored.level = -3;
    stored.timesPlayed = -3.0f;
    tess::JsonPrefs expected = stored;
    stored.totalCoins = -50;
    expected.totalCoins = 0;
    PrefsWorld w([&](MemoryPreferenceStore& s) { s.values["prff"] = stored.toJson(); });
    EXPECT_EQ(w.prefs->jsonPrefs.toJson(), expected.toJson());
    for (const auto& line : w.engine->log().lines()) EXPECT_NE(line.level, eng::Log::Level::Warning) << line.text;

    w.prefs->saveValues();
    EXPECT_EQ(w.store->committed["prff"], Value(expected.toJson()));
}

TEST(PrefsLoad, RecordThatIsNotJsonIsKeptAsideAndReplaced) {
    PrefsWorld w([](MemoryPreferenceStore& s) {
        s.values["prff"] = std::string("{broken");
        // Takes the first free name, so the broken text must go to "prff.bad-2" and must not
        // overwrite the older one.
        s.values["prff.bad-1"] = std::string("an older casualty");
    });
    EXPECT_EQ(w.store->committed["prff.bad-1"], Value(std::string("an older casualty")));
    EXPECT_EQ(w.store->committed["prff.bad-2"], Value(std::string("{broken")));
    EXPECT_EQ(w.store->committed["prff"], Value(tess::JsonPrefs{}.toJson()));
    EXPECT_EQ(w.engine->log().count("not valid JSON"), 1u);
}

TEST(PrefsNotifications, StoredValueOrOneWhenMissing) {
    // An empty `stored` stands for a key that is not there, which differs from a stored 0.
    struct Case {
        std::optional<int> stored;
        int expected;
    };
    for (const Case& c : {Case{std::nullopt, 1}, Case{0, 0}, Case{1, 1}}) {
        PrefsWorld w;
        // The load writes the default; take the key away again to see the missing case.
        if (c.stored)
            w.store->values["notifications"] = *c.stored;
        else
            w.store->values.erase("notifications");
        // The store was changed after loading and the answer follows it, so the value is read from
        // the store on each call and not from the loaded copy.
        EXPECT_EQ(w.prefs->getNotifications(), c.expected);
    }
}

TEST(PrefsSave, WritesSettingsInOrderAddsLaterKeysAndRepeatsUnchanged) {
    PrefsWorld w;
    // "score" is already among the settings, so its value is replaced in place. "extra" is new and
    // goes to the end of the list.
    w.prefs->SetValueForLater("score", 9);
    w.prefs->SetValueForLater("extra", 5);
    w.prefs->languageInit = 1;
    // Nothing set above is expected in the store before this call.
    w.prefs->saveValues();
    const auto first = w.store->committed;
    EXPECT_EQ(first.at("score"), Value(9));
    EXPECT_EQ(first.at("extra"), Value(5));
    EXPECT_EQ(first.at("languageInit"), Value(1));
    EXPECT_EQ(w.prefs->settingValues.back().first, "extra");
    // Saving twice must give the same map, so keys added later are neither lost nor changed by
    // being written again.
    w.prefs->saveValues();
    EXPECT_EQ(w.store->committed, first);

    // Unlike SetValueForLater, this commits by itself: no saveValues follows before the check.
    w.prefs->SetValueFOrLanguage("DE");
    EXPECT_EQ(w.store->committed.at("language"), Value(std::string("DE")));
    EXPECT_EQ(w.prefs->language, "DE");
}
