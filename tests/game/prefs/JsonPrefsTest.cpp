// The saved record's JSON text: member order and spelling, float format, round trip, tolerant reading.
#include <gtest/gtest.h>

#include "game/prefs/JsonPrefs.h"

using tess::JsonPrefs;

// Pins the saved record as exact text, then reads texts back through JsonPrefs::fromJson. Writing
// is strict about order, spelling and number format, while reading is lenient about single
// members: a bad one takes its default and the rest are kept. The ok flag tells only whether the
// text as a whole was a JSON object.
TEST(PrefsJson, NewRecordWritesAllMembersInOrderWithDecimalFloats) {
    // The raw pieces join into one line without spaces. Floats carry a decimal part even when
    // whole, as in 4.0, while ints do not, and nextTotalPointsforBomb has a small f that belongs
    // to the format.
    const std::string expected =
        R"({"timesPlayedForVideoReward":4.0,"timesPlayed":0.0,"firstTime":true,"totalScore":0,"highScore":0,)"
        R"("totalBombs":1,"totalTNT":1,"totalCross":1,"totalCoins":0,"totalLines":0,"currentLines":0,)"
        R"("nextTotalPointsForCross":10000,"nextTotalPointsforBomb":15400,"nextTotalPointsForTNT":30500,)"
        R"("currentTotalPointsForTNT":30500,"currentTotalPointsforBomb":15500,"currentTotalPointsForCross":10000,)"
        R"("scoreForSomeCoins":1000,"scoreForMajorCoins":5000,"majorCoinValue":900,"someCoinValue":100,)"
        R"("lessScoreCoins":25,"coinsForVideoAd":300,"scoreForLessCoins":200,"lessCoinAmount":5,"coinBomb":300,)"
        R"("coinCross":250,"coinTNT":900,"scoreForNextLevel":10000,"level":0,"nextTileColorScore":10000,)"
        R"("currentTileColor":"yellow"})";
    EXPECT_EQ(JsonPrefs{}.toJson(), expected);
}

TEST(PrefsJson, RoundTripKeepsEveryChangedField) {
    JsonPrefs r;
    // 0.1 has no exact float. Widened to a double it would print as 0.10000000149011612, so the
    // writer must keep to float precision.
    r.timesPlayedForVideoReward = 0.1f;
    r.timesPlayed = 17.0f;
    r.firstTime = false;
    r.totalScore = 123456;
    r.highScore = 999;
    r.totalBombs = -1;
    r.totalTNT = 3;
    r.totalCross = 0;
    r.totalCoins = 42;
    r.nextTotalPointsforBomb = 1;
    r.currentTotalPointsforBomb = 2;
    r.coinTNT = 7;
    r.level = 3;
    // The quotes must be escaped when written and restored when read, or the text would break off
    // inside the value.
    r.currentTileColor = "blue \"sky\"";

    const std::string text = r.toJson();
    EXPECT_NE(text.find("\"timesPlayedForVideoReward\":0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"timesPlayed\":17.0,"), std::string::npos) << text;

    bool ok = false;
    const JsonPrefs back = JsonPrefs::fromJson(text, &ok);
    EXPECT_TRUE(ok);
    // Comparing the two texts covers all written members at once, also those without a check of
    // their own.
    EXPECT_EQ(back.toJson(), text);
    EXPECT_FLOAT_EQ(back.timesPlayedForVideoReward, 0.1f);
    EXPECT_EQ(back.currentTileColor, "blue \"sky\"");
    EXPECT_EQ(back.totalBombs, -1);
}

TEST(PrefsJson, UnknownMembersIgnoredMissingOrMistypedTakeDefaults) {
    bool ok = false;
    // Mixes good and bad members in one object to show that each is judged alone: highScore is
    // still taken although totalCoins beside it has the wrong type.
    const JsonPrefs r =
        JsonPrefs::fromJson(R"({"highScore":77,"bogus":[1,2],"currentTileColor":"red","totalCoins":"lots",)"
                            R"("nextTotalPointsForBomb":5,"timesPlayed":3,"firstTime":0,"totalScore":4294967296,)"
                            R"("timesPlayedForVideoReward":1e300})",
                            &ok);
    // Mistyped members do not clear the flag.
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.highScore, 77);
    EXPECT_EQ(r.currentTileColor, "red");
    EXPECT_FLOAT_EQ(r.timesPlayed, 3.0f);                // an integer text is a fine float
    EXPECT_EQ(r.totalCoins, 0);                          // wrong type
    EXPECT_EQ(r.nextTotalPointsforBomb, 15400);          // the upper-case F spelling is another member
    EXPECT_TRUE(r.firstTime);                            // 0 is not a flag
    EXPECT_EQ(r.totalScore, 0);                          // does not fit an int
    EXPECT_EQ(r.coinBomb, 300);                          // missing
    EXPECT_FLOAT_EQ(r.timesPlayedForVideoReward, 4.0f);  // beyond any float
}

TEST(PrefsJson, TextThatIsNotAnObjectGivesDefaultsAndNotOk) {
    // Some of these are not JSON and others are JSON but no object. In the last, highScore is
    // readable before the stray comma, yet must not be taken.
    for (const char* text : {"", "{", "not json", "[1,2]", "42", "\"prff\"", "{\"highScore\":5,}"}) {
        // Starts as true, so the check proves that fromJson cleared it.
        bool ok = true;
        const JsonPrefs r = JsonPrefs::fromJson(text, &ok);
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(r.toJson(), JsonPrefs{}.toJson()) << text;
    }
}
