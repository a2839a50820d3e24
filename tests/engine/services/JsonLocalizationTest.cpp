// Translation tables: the game's own file, language codes, parameters and rejected files.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/JsonLocalization.h"

namespace {

// Checks the translation tables in two ways: against the game's own asset, and against small files
// written into a temporary asset folder. A file lists its languages, and each key holds one text
// per language in that same order. load() either accepts a file whole or rejects it with a warning
// in the engine's log. After that, setCurrent() picks the language and translate() looks up the
// key and fills in the parameters.
TEST(JsonLocalization, CodesAndNamesMatchBothWays) {
    const char* names[] = {"EN", "FR", "ES", "DE", "IT", "PT", "RU", "PL", "JP", "CN", "KR"};
    for (int code = 0; code < 11; ++code) {
        EXPECT_EQ(eng::Localization::nameOf(code), names[code]);
        EXPECT_EQ(eng::Localization::codeOf(names[code]), code);
    }
    EXPECT_EQ(eng::Localization::nameOf(11), "EN");
    EXPECT_EQ(eng::Localization::nameOf(-1), "EN");
    EXPECT_EQ(eng::Localization::codeOf("en"), -1);
    EXPECT_EQ(eng::Localization::codeOf("XX"), -1);
}

TEST(JsonLocalization, TheGamesFileOffersItsEightLanguages) {
    eng::HeadlessBackend backend;
    eng::Engine engine(backend);
    eng::JsonLocalization loc;
    ASSERT_TRUE(loc.load(eng::JsonLocalization::defaultAsset));
    EXPECT_TRUE(loc.isLoaded());
    // Codes 0 to 7 are in the file. Of the refused ones, 8 to 10 are known codes without texts
    // here, and -1 and 11 are no codes at all.
    for (int code = 0; code < 8; ++code) EXPECT_TRUE(loc.offers(code)) << code;
    for (int code : {8, 9, 10, -1, 11}) EXPECT_FALSE(loc.offers(code)) << code;
    EXPECT_EQ(loc.defaultLanguage(), 0);

    EXPECT_EQ(loc.translate("^play"), "Play");
    loc.setCurrent(1);
    EXPECT_EQ(loc.currentLanguage(), 1);
    EXPECT_EQ(loc.translate("^play"), "Jouer");
    loc.setCurrent(6);
    EXPECT_EQ(loc.translate("^advert_ends", {"3"}), "Возврат в игру через 3 с");
    loc.setCurrent(9);  // not in the file
    // Asking for a language the file lacks selects the default one; it does not keep the 6 set
    // before.
    EXPECT_EQ(loc.currentLanguage(), 0);
    EXPECT_EQ(loc.translate("^no_such_key"), "^no_such_key");
    // Neither the missing key nor the missing language leaves a line in the log.
    EXPECT_TRUE(engine.log().lines().empty());
}

// assets comes first because the backend is built on its path, which makes load() look in the
// temporary folder.
class JsonLocalizationFileTest : public ::testing::Test {
protected:
    svctest::TempDir assets;
    eng::HeadlessBackend backend{assets.path()};
    eng::Engine engine{backend};
    eng::JsonLocalization loc;

    // Writes to the same name each time, so a test can load one text after another into the same
    // loc.
    bool loadText(const std::string& json) {
        std::filesystem::create_directories(assets.file("i18n"));
        svctest::writeFile(assets.file("i18n/t.json"), json);
        return loc.load("i18n/t.json");
    }
};

TEST_F(JsonLocalizationFileTest, ParametersFillPlaceholdersAndBadPatternsComeBackUnformatted) {
    ASSERT_TRUE(loadText(R"({"languages": ["EN", "DE"], "texts": {
        "^two": ["{1} before {0}", "{0} vor {1}"],
        "^stray": ["50{ off", "50{ Rabatt"],
        "^plain": ["no braces", "keine"]}})"));
    struct Case {
        const char* key;
        std::vector<std::string> params;
        const char* expected;
    };
    // Spare parameters are ignored. Too few give back the whole pattern, so a player does not see
    // a half-filled sentence.
    const Case cases[] = {
        {"^two", {"a", "b"}, "b before a"},
        {"^two", {"a", "b", "unused"}, "b before a"},
        {"^two", {"a"}, "{1} before {0}"},  // too few parameters
        {"^two", {}, "{1} before {0}"},
        {"^stray", {"x"}, "50{ off"},
        {"^plain", {"x"}, "no braces"},
        {"{0}", {"x"}, "{0}"},  // a missing key is answered as it is, never formatted
    };
    for (const auto& c : cases) EXPECT_EQ(loc.translate(c.key, c.params), c.expected) << c.key;
    // DE has code 3 but is the second language listed in this file, so the text comes from index
    // 1. The code must not be used as the column.
    loc.setCurrent(3);
    EXPECT_EQ(loc.translate("^two", {"a", "b"}), "a vor b");
}

TEST_F(JsonLocalizationFileTest, BadFilesAreRejectedWithOneLineNamingFileAndRule) {
    struct Case {
        const char* json;
        const char* rule;
    };
    // Each file breaks one rule, and rule is a piece of the message expected for it. For example,
    // "^b" has one text where two languages are listed.
    const Case cases[] = {
        {R"({"languages": ["EN"], "texts": {)", "not valid JSON"},
        {R"({"texts": {}})", "\"languages\""},
        {R"({"languages": ["EN", "XX"], "texts": {}})", "unknown language \"XX\""},
        {R"({"languages": ["EN", "EN"], "texts": {}})", "listed twice"},
        {R"({"languages": ["FR"], "texts": {}})", "default language EN"},
        {R"({"languages": ["EN", "FR"]})", "\"texts\""},
        {R"({"languages": ["EN", "FR"], "texts": {"^a": ["A", "A"], "^b": ["B"]}})",
         "\"^b\" must have one entry per language (2)"},
        {R"({"languages": ["EN", "FR"], "texts": {"^a": ["A", 3]}})", "not a string"},
    };
    for (const auto& c : cases) {
        // Clearing makes the count of one below apply to this case alone.
        engine.log().clear();
        EXPECT_FALSE(loadText(c.json)) << c.json;
        EXPECT_FALSE(loc.isLoaded());
        // An ASSERT, because the next line reads the first entry.
        ASSERT_EQ(engine.log().lines().size(), 1u) << c.json;
        const auto& line = engine.log().lines()[0];
        EXPECT_EQ(line.level, eng::Log::Level::Warning);
        EXPECT_NE(line.text.find("i18n/t.json"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(c.rule), std::string::npos) << line.text;
    }
    engine.log().clear();
    EXPECT_FALSE(loc.load("i18n/missing.json"));
    EXPECT_TRUE(engine.log().contains("i18n/missing.json"));
}

}  // namespace
