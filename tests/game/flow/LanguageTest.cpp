// The first language, the drop-down and the localised labels over the real translation file.
#include <gtest/gtest.h>

#include "engine/services/Languages.h"
#include "game/flow/FlowWorld.h"
#include "game/flow/LanguageService.h"

namespace {

using tess::testing::FlowWorld;
using tess::testing::MemoryPreferenceStore;
using Value = MemoryPreferenceStore::Value;

// Boots a FlowWorld for each locale and follows a language choice to the places where it shows:
// the committed store and the label text, in later tests also the drop-down and the preferences. A
// choice arrives from the device at the first start, from the store, from the drop-down or through
// LanguageService::SetLanguage. Boot comes first, since the labels and the stored keys are checked
// on the running scene.
TEST(LangFirstRun, DeviceLanguageChoosesOnlyTheOfferedOnes) {
    struct Case {
        const char* locale;
        const char* stored;
        const char* label;
    };
    // ja_JP is not on offer, so it ends at EN, and pt-BR shows that a hyphen in the locale works
    // as well as an underscore.
    for (const Case& c : {Case{"de_DE", "DE", "Spielen"}, Case{"ja_JP", "EN", "Play"}, Case{"pt-BR", "PT", "Jogar"}}) {
        FlowWorld w(c.locale);
        w.boot();
        EXPECT_EQ(w.store->committed["language"], Value(std::string(c.stored))) << c.locale;
        EXPECT_EQ(w.store->committed["languageInit"], Value(1)) << c.locale;
        EXPECT_EQ(w.label(), c.label) << c.locale;
    }
}

TEST(LangStored, StoredLanguageWinsOverTheDeviceAndSetsTheDropdown) {
    FlowWorld w("de_DE", [](MemoryPreferenceStore& s) {
        // The store is filled before boot. With languageInit at 1 the language counts as chosen,
        // so de_DE must not replace PL.
        s.values["language"] = std::string("PL");
        s.values["languageInit"] = 1;
    });
    w.boot();
    auto* dd = w.child("LanguageDropdown")->getComponent<eng::Dropdown>();
    EXPECT_EQ(dd->value(), 7);
    EXPECT_EQ(w.label(), "Graj");
    EXPECT_EQ(w.store->committed["language"], Value(std::string("PL")));
}

TEST(LangDropdown, ChoosingAnEntryStoresItAndRenewsTheLabels) {
    FlowWorld w;
    w.boot();
    ASSERT_EQ(w.label(), "Play");
    auto* dd = w.child("LanguageDropdown")->getComponent<eng::Dropdown>();
    // Entry 3 is DE. Setting the value is the whole action here, so the commit must follow from it
    // without a separate save.
    dd->setValue(3);
    EXPECT_EQ(w.store->committed["language"], Value(std::string("DE")));
    EXPECT_EQ(w.label(), "Spielen");
    EXPECT_EQ(w.app()->preferences->language, "DE");
}

TEST(LangDropdown, EveryEntryIsItsTableLanguageBothWays) {
    const auto entries = eng::Languages::entries();
    ASSERT_EQ(entries.size(), 8u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string value(entries[i]->storeValue);
        {
            FlowWorld chosen;
            chosen.boot();
            chosen.child("LanguageDropdown")->getComponent<eng::Dropdown>()->setValue(static_cast<int>(i));
            EXPECT_EQ(chosen.store->committed["language"], Value(value)) << i;
        }
        FlowWorld stored("en_GB", [&](MemoryPreferenceStore& s) {
            s.values["language"] = value;
            s.values["languageInit"] = 1;
        });
        stored.boot();
        EXPECT_EQ(stored.child("LanguageDropdown")->getComponent<eng::Dropdown>()->value(), static_cast<int>(i)) << value;
        EXPECT_EQ(stored.store->committed["language"], Value(value));
    }
}

TEST(LangStored, AValueOutsideTheTableIsRefusedWithAWarning) {
    // Near misses of real values must not be taken for the language they resemble.
    for (const char* value : {"pl", "Polski", "NL", "7", ""}) {
        FlowWorld w("de_DE", [&](MemoryPreferenceStore& s) {
            s.values["language"] = std::string(value);
            s.values["languageInit"] = 1;
        });
        w.boot();
        EXPECT_EQ(w.engine->log().count("Language -1 not recognized! Using default language."), 1u) << value;
        EXPECT_EQ(w.store->committed["language"], Value(std::string("EN"))) << value;
        EXPECT_EQ(w.child("LanguageDropdown")->getComponent<eng::Dropdown>()->value(), 0) << value;
        EXPECT_EQ(w.label(), "Play") << value;
    }
}

TEST(LangService, UnofferedLanguageFallsBackWithAWarning) {
    FlowWorld w;
    w.boot();
    // Moves to Spanish first, so that the later return to "Play" is a real change and not the
    // state left by boot.
    tess::LanguageService::SetLanguage(2);
    ASSERT_EQ(w.label(), "Jugar");
    tess::LanguageService::SetLanguage("JP");
    EXPECT_EQ(w.engine->log().count("Language 8 not recognized! Using default language."), 1u);
    EXPECT_EQ(w.store->committed["language"], Value(std::string("EN")));
    EXPECT_EQ(w.label(), "Play");
}

TEST(LangLabel, KeyWithoutCaretWarnsOnceAndIsStillTranslated) {
    FlowWorld w;
    w.boot();
    auto& go = w.managers()->addChild("Plain");
    // Kept inactive while it is built, so that it is switched on with both components already in
    // place.
    go.setActive(false);
    go.addComponent<eng::Text>("plain words");
    go.addComponent<tess::LocalizedText>();
    go.setActive(true);
    EXPECT_EQ(go.getComponent<eng::Text>()->text, "plain words");
    tess::LanguageService::SetLanguage(1);
    // Still one warning after the language has changed, although the other label was renewed to
    // "Jouer".
    EXPECT_EQ(w.engine->log().count("Plain: Translation key was not found! Found plain words"), 1u);
    EXPECT_EQ(w.label(), "Jouer");
}

}  // namespace
