// The language table: the first run's choice from the device and what each entry needs.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/JsonLocalization.h"
#include "engine/services/Languages.h"
#include "engine/ui/TextMetrics.h"

namespace {

TEST(Languages, DeviceLocaleChoosesOnlyTheLanguagesThatNameOne) {
    struct Case {
        const char* locale;
        const char* chosen;
    };
    for (Case c : {Case{"de_DE", "DE"}, Case{"pt-BR", "PT"}, Case{"FR_ca", "FR"}, Case{"ru.UTF-8", "RU"},
                   Case{"sr@latin", "EN"}, Case{"ja_JP", "EN"}, Case{"zh_CN", "EN"}, Case{"", "EN"},
                   Case{"pl", "PL"}, Case{"plx_PL", "EN"}})
        EXPECT_EQ(eng::Languages::forLocale(c.locale).storeValue, c.chosen) << c.locale;
}

TEST(Languages, EveryEntryHasItsTextsAndTheFontTheGameDrawsWith) {
    eng::HeadlessBackend backend;
    eng::Engine engine(backend);
    eng::JsonLocalization loc;
    ASSERT_TRUE(loc.load(eng::JsonLocalization::defaultAsset));
    for (const eng::Language* l : eng::Languages::entries()) {
        EXPECT_TRUE(loc.offers(l->code)) << l->storeValue << " has an entry but no column in the translations";
        // Every text is drawn in one font; a language that needs another must bring it first.
        EXPECT_EQ(l->font, eng::TextMetrics::fontAsset) << l->storeValue;
        EXPECT_EQ(eng::Languages::byCode(l->code), l);
        EXPECT_EQ(eng::Languages::byStoreValue(l->storeValue), l);
    }
    EXPECT_EQ(eng::Languages::fallback().storeValue, "EN");
}

}  // namespace
