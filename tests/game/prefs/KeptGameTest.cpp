// The kept game's text: a round trip, and every kind of damaged or impossible game refused.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "game/prefs/KeptGame.h"

using tess::KeptGame;

namespace {

KeptGame sample() {
    KeptGame g;
    g.occupied = {{0, 0}, {7, 0}, {3, 4}, {0, 7}, {7, 7}};
    g.tray = {{0, 12}, {2, 31}};  // slot 1 empty
    g.score = 245;
    g.lines = 9;
    g.gamesFinished = 3;
    g.random = {0xFEDCBA9876543210ull, 0x8000000000000001ull};
    g.blocks = 31;
    g.mostLines = 2;
    g.seconds = 75.25;
    g.day = "2026-01-14";
    return g;
}

}  // namespace

TEST(KeptGameText, RoundTripKeepsEverythingAndTheTextIsVersioned) {
    const KeptGame g = sample();
    const std::string text = g.toJson();
    std::string why;
    auto back = KeptGame::fromJson(text, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, g);
    EXPECT_EQ(nlohmann::json::parse(text)["version"], KeptGame::kFormatVersion);
    // The text is built by hand; it stays the one a JSON library writes, as earlier files hold.
    EXPECT_EQ(nlohmann::json::parse(text).dump(), text);

    KeptGame empty;  // a fresh board with the tray between hands
    EXPECT_EQ(KeptGame::fromJson(empty.toJson()), empty);
    KeptGame ended = sample();
    ended.finished = true;
    EXPECT_EQ(KeptGame::fromJson(ended.toJson()), ended);
    EXPECT_EQ(nlohmann::json::parse(ended.toJson()).dump(), ended.toJson());
}

TEST(KeptGameText, DamagedOrImpossibleGamesAreRefusedWithTheReason) {
    using nlohmann::json;
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* reason;  // a piece of the answer
    };
    const Case cases[] = {
        {"another format", [](json& j) { j["version"] = 2; }, "format 2"},
        {"no version", [](json& j) { j.erase("version"); }, "version"},
        {"score as text", [](json& j) { j["score"] = "245"; }, "score"},
        {"negative score", [](json& j) { j["score"] = -1; }, "score"},
        {"score beyond 32 bits", [](json& j) { j["score"] = 4294967541ull; }, "score"},
        {"no tray", [](json& j) { j.erase("tray"); }, "tray"},
        {"cell right of the board",
         [](json& j) {
             j["occupied"].push_back({8, 0});
         },
         "off the board"},
        {"cell below the board",
         [](json& j) {
             j["occupied"].push_back({2, -1});
         },
         "off the board"},
        {"cell not a pair", [](json& j) { j["occupied"].push_back({1}); }, "pair"},
        {"cell twice",
         [](json& j) {
             j["occupied"].push_back({3, 4});
         },
         "twice"},
        {"full row",
         [](json& j) {
             for (int x = 1; x < 7; ++x) j["occupied"].push_back({x, 0});
         },
         "row 0 is full"},
        {"full column",
         [](json& j) {
             for (int y = 1; y < 7; ++y) j["occupied"].push_back({7, y});
         },
         "column 7 is full"},
        {"kind 0", [](json& j) { j["tray"][0]["kind"] = 0; }, "kind"},
        {"kind 32", [](json& j) { j["tray"][0]["kind"] = 32; }, "kind"},
        {"slot 3", [](json& j) { j["tray"][1]["slot"] = 3; }, "slot"},
        {"slot twice", [](json& j) { j["tray"][1]["slot"] = 0; }, "slot 0"},
        {"four blocks",
         [](json& j) {
             j["tray"] = json::parse(
                 R"([{"slot":0,"kind":1},{"slot":1,"kind":1},{"slot":2,"kind":1},{"slot":2,"kind":1}])");
         },
         "more than three"},
        {"score below the board", [](json& j) { j["score"] = 5 + 9 * 8 - 1; }, "account for"},
        {"even increment", [](json& j) { j["random"]["inc"] = 2; }, "increment"},
        {"negative generator state", [](json& j) { j["random"]["state"] = -5; }, "state"},
        {"no generator", [](json& j) { j.erase("random"); }, "random"},
        {"negative games", [](json& j) { j["gamesFinished"] = -1; }, "gamesFinished"},
        {"more games than the record can count", [](json& j) { j["gamesFinished"] = 1e39; }, "gamesFinished"},
        {"lines beyond 32 bits", [](json& j) { j["lines"] = 2147483648ll; }, "lines"},
        {"ended as text", [](json& j) { j["finished"] = "yes"; }, "finished"},
        {"board too large", [](json& j) { j["boardSize"] = 33; }, "boardSize"},
        {"negative blocks placed", [](json& j) { j["tally"]["blocks"] = -1; }, "blocks"},
        {"seconds as text", [](json& j) { j["tally"]["seconds"] = "long"; }, "seconds"},
    };
    for (const Case& c : cases) {
        json j = json::parse(sample().toJson());
        c.damage(j);
        std::string why;
        EXPECT_FALSE(KeptGame::fromJson(j.dump(), &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    for (const char* text : {"", "[]", "{", "null", "{\"version\":1}"}) EXPECT_FALSE(KeptGame::fromJson(text)) << text;
    // A file kept before the statistics' numbers were is read, with nothing counted yet.
    json old = json::parse(sample().toJson());
    old.erase("tally");
    auto read = KeptGame::fromJson(old.dump());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->blocks, 0);
    EXPECT_EQ(read->day, "");
}
