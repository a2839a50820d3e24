// Probability tables: bands and groups by draw, candidate lists, and the checks made on reading.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "game/blocks/BlockDimensions.h"
#include "game/blocks/JsonProbs.h"

using tess::JsonProbs;
using tess::Prob;
using tess::Probabilities;

namespace {
// Builds one table band for the tests below. Each inner vector becomes a group of block kinds, and
// the cumulative limits line up with the groups by index. The last argument sets only the length
// of allBlocks, filled with kind 1, because that length is the number of draws candidates() makes.
Prob band(std::vector<std::vector<int>> groups, std::vector<int> cumulative, std::size_t allBlocks) {
    Prob p;
    for (auto& g : groups) p.blocks.push_back({g});
    p.probabilities = std::move(cumulative);
    p.allBlocks.assign(allBlocks, 1);
    return p;
}
const auto& dims() { return tess::BlockDimensions::table(); }
}  // namespace

// Scores are inclusive upper limits, searched from the lowest. With limits 100 and 300, score 100
// stays in band 0 and 101 moves to band 1. A score past the last limit, such as 5000, keeps the
// last band, so a high score still has a table.
TEST(ProbDraws, BandIsTheFirstLimitAtOrAboveTheScore) {
    Probabilities t;
    t.scores = {100, 300};
    EXPECT_EQ(JsonProbs::bandFor(t, 0), 0);
    EXPECT_EQ(JsonProbs::bandFor(t, 100), 0);
    EXPECT_EQ(JsonProbs::bandFor(t, 101), 1);
    EXPECT_EQ(JsonProbs::bandFor(t, 5000), 1);
}

// The limits are inclusive here too: with 30, 70, 100 a draw of 30 gives group 0 and 31 gives
// group 1. When the top limit falls short of the draw, as 95 does against 90, the last group is
// used instead of none.
TEST(ProbDraws, GroupIsTheFirstCumulativeValueAtOrAboveTheDraw) {
    Prob full = band({{1}, {2}, {3}}, {30, 70, 100}, 10);
    Prob shortTop = band({{1}, {2}, {3}}, {30, 70, 90}, 10);
    struct Case {
        const Prob* p;
        int r, group;
    } cases[] = {{&full, 0, 0}, {&full, 30, 0}, {&full, 31, 1}, {&full, 99, 2}, {&shortTop, 95, 2}};
    for (const auto& c : cases) EXPECT_EQ(JsonProbs::groupFor(*c.p, c.r), c.group) << c.r;
}

// The number removed is groups / 4 + 1 in whole numbers. Four groups lose 2 of 10 draws and leave
// 8; eight groups lose 3 of 12 and leave 9. Seven groups still lose only 2, which shows that the
// division rounds down.
TEST(ProbDraws, CandidateListLengthIsDrawsLessAQuarterOfTheGroupsPlusOne) {
    struct Case {
        std::size_t groups, allBlocks, expected;
    } cases[] = {{3, 10, 9}, {4, 10, 8}, {7, 10, 8}, {8, 12, 9}};
    for (const auto& c : cases) {
        Probabilities t;
        t.scores = {1000};
        std::vector<std::vector<int>> groups;
        std::vector<int> cumulative;
        for (std::size_t g = 0; g < c.groups; ++g) {
            groups.push_back({static_cast<int>(g) + 1});
            // Spreads the limits evenly and always ends on 100, since the last step is groups *
            // 100 / groups. Three groups give 33, 66, 100.
            cumulative.push_back(static_cast<int>((g + 1) * 100 / c.groups));
        }
        t.probs = {band(groups, cumulative, c.allBlocks)};
        eng::Random random(7);
        EXPECT_EQ(JsonProbs::candidates(t, 0, random).size(), c.expected) << c.groups << " groups";
    }
}

TEST(ProbDraws, AGroupDrawnMoreOftenThanItHasKindsRepeatsItsShuffledOrder) {
    Probabilities t;
    t.scores = {1000};
    // One group only, so every draw lands on it; one removal follows (1 group / 4 + 1).
    t.probs = {band({{4, 5, 6}}, {100}, 6)};
    // Several seeds are tried because the shuffle and the removed entry vary with the seed. Six
    // draws hold each of the three kinds twice, so one removal leaves counts of 2, 2 and 1.
    for (std::uint64_t seed = 1; seed < 10; ++seed) {
        eng::Random random(seed);
        auto list = JsonProbs::candidates(t, 0, random);
        ASSERT_EQ(list.size(), 5u);
        // Whatever was removed, the six drawn entries were a permutation repeated twice, so
        // every kind appears at most twice and at least once.
        for (int k : {4, 5, 6}) {
            auto n = std::count(list.begin(), list.end(), k);
            EXPECT_TRUE(n == 1 || n == 2) << "seed " << seed << " kind " << k;
        }
    }
    Probabilities one;
    one.scores = {1000};
    // Both limits are 100 and the first one at or above the draw wins, so group 0 takes every
    // draw. Five draws less 2 / 4 + 1 = 1 leave four nines.
    one.probs = {band({{9}, {2}}, {100, 100}, 5)};  // group 1 is never drawn
    eng::Random random(3);
    EXPECT_EQ(JsonProbs::candidates(one, 0, random), (std::vector<int>{9, 9, 9, 9}));
}

TEST(ProbDraws, BlockNumberComesFromTheDrawnGroup) {
    Probabilities t;
    t.scores = {10, 1000};
    // Score 5 falls in band 0, which can only give 21. Score 500 falls in band 1, where the limit
    // 0 leaves group 0 only a draw of 0, so 1 and 2 must be accepted beside the usual 22.
    t.probs = {band({{21}}, {100}, 4), band({{1, 2}, {22}}, {0, 100}, 4)};
    eng::Random random(9);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(JsonProbs::blockNumber(t, 5, random), 21);
    for (int k = 0; k < 50; ++k) {
        int kind = JsonProbs::blockNumber(t, 500, random);
        EXPECT_TRUE(kind == 1 || kind == 2 || kind == 22) << kind;
    }
}

TEST(ProbChecks, EveryBrokenRuleIsNamed) {
    // The baseline sits right at the minimum of four draws: two groups cost one removal, which
    // leaves three candidates. Each case gets a fresh copy, so one broken rule can't carry over
    // into the next.
    auto good = [] {
        Probabilities t;
        t.scores = {100, 1000};
        t.probs = {band({{10}, {2}}, {50, 100}, 4), band({{10}, {2}}, {50, 100}, 4)};
        return t;
    };
    // An empty string means the table is valid. This must hold first, or a case below could match
    // a fault that the baseline already had.
    ASSERT_EQ(JsonProbs::validate(good(), 8, dims()), "");
    struct Case {
        const char* rule;
        std::function<void(Probabilities&)> breakIt;
    } cases[] = {
        {"must not be empty",
         [](Probabilities& t) {
             // Both lists are cleared together so that they stay equally long and the emptiness
             // rule is the one reported. The case without groups clears its limits for the same
             // reason.
             t.scores.clear();
             t.probs.clear();
         }},
        {"equally long", [](Probabilities& t) { t.scores.push_back(2000); }},
        {"\"scores\" must be ascending",
         [](Probabilities& t) {
             t.scores = {1000, 100};
         }},
        {"at least one group",
         [](Probabilities& t) {
             t.probs[1].blocks.clear();
             t.probs[1].probabilities.clear();
         }},
        {"one \"probabilities\" entry per group", [](Probabilities& t) { t.probs[0].probabilities.pop_back(); }},
        {"\"probabilities\" must be ascending",
         [](Probabilities& t) {
             t.probs[0].probabilities = {60, 40};
         }},
        {"group 1 is empty", [](Probabilities& t) { t.probs[0].blocks[1].block.clear(); }},
        {"not one of 1..31", [](Probabilities& t) { t.probs[1].blocks[0].block = {32}; }},
        {"\"allBlocks\" must hold at least 4", [](Probabilities& t) { t.probs[0].allBlocks.resize(3); }},
        {"0..100; found -5",
         [](Probabilities& t) {
             // The limits still ascend here, so only the range check can object.
             t.probs[0].probabilities = {-5, 100};
         }},
        {"\"allBlocks\" holds block kind 0", [](Probabilities& t) { t.probs[0].allBlocks[2] = 0; }},
        {"\"allBlocks\" holds block kind 99", [](Probabilities& t) { t.probs[1].allBlocks[0] = 99; }},
        // Bars of 3 and dominoes span 7..9; single squares alone never do.
        {"empty-board hand",
         [](Probabilities& t) {
             t.probs[1].blocks = {{{1}}, {{1}}};
         }},
        // A group no draw reaches does not count towards the empty-board hand.
        {"empty-board hand",
         [](Probabilities& t) {
             t.probs[0].blocks[0].block = {1};
             // Group 1 still holds the domino, but with both limits at 100 every draw stops at
             // group 0. That leaves single squares only, which can't make up the hand.
             t.probs[0].probabilities = {100, 100};
         }},
    };
    for (const auto& c : cases) {
        Probabilities t = good();
        c.breakIt(t);
        std::string rule = JsonProbs::validate(t, 8, dims());
        EXPECT_NE(rule.find(c.rule), std::string::npos) << "expected \"" << c.rule << "\", got \"" << rule << "\"";
    }
}

// The two large numbers are 2^32 + 1 and -(2^32 - 1). Cut down to 32 bits, both would become 1 and
// pass as a valid score or block kind, so parse must check the range before narrowing.
TEST(ProbChecks, ParseNamesMissingKeysAndWrongShapes) {
    struct Case {
        const char* text;
        const char* rule;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"probs": []})", "missing key \"scores\""},
        {R"({"scores": [1], "probs": [{"blocks": [[1]], "allBlocks": [1], "probabilities": [100]}]})",
         "must be an object with the key \"block\""},
        {R"({"scores": [1], "probs": [{"blocks": [{"block": [1]}], "probabilities": [100]}]})",
         "missing key \"allBlocks\""},
        {R"({"scores": ["a"], "probs": []})", "array of integers"},
        {R"({"scores": [4294967297], "probs": []})", "holds 4294967297, beyond"},
        {R"({"scores": [1], "probs": [{"blocks": [{"block": [-4294967295]}], "allBlocks": [1], "probabilities": [100]}]})",
         "holds -4294967295, beyond"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(JsonProbs::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.rule), std::string::npos) << error;
    }
}

TEST(ProbTables, ShippedTablesLoadAndDealWithinRules) {
    eng::HeadlessBackend backend;
    eng::Engine engine(backend);
    JsonProbs probs;
    ASSERT_TRUE(probs.readTables()) << probs.lastError();
    EXPECT_EQ(probs.getBlockVector(23), (std::pair<int, int>{3, 3}));
    // The scores run from zero to far up the scale to reach different bands. Each list needs at
    // least three entries because the tray is dealt three blocks.
    for (int score : {0, 251, 800, 2000, 5000, 999999}) {
        auto list = probs.getAllPosibleRandomBlocksForScore(score);
        EXPECT_GE(list.size(), 3u) << score;
        for (int k : list) EXPECT_TRUE(k >= 1 && k <= 31);
    }
}

TEST(ProbTables, ABrokenTableLogsOneLineAndReportsNotLoaded) {
    eng::HeadlessBackend backend;
    eng::Engine engine(backend);
    JsonProbs probs;
    // The path is replaced before readTables, which reads it. The engine is never handed to
    // JsonProbs, yet the failure must appear in this engine's log, exactly once.
    probs.jsonFile1 = "tables/no-such-table.json";
    EXPECT_FALSE(probs.readTables());
    EXPECT_FALSE(probs.loaded());
    EXPECT_EQ(engine.log().count("tables/no-such-table.json: "), 1u);
    // rfind with start position 0 can match only at the beginning, so this checks that the error
    // starts with the path.
    EXPECT_EQ(probs.lastError().rfind("tables/no-such-table.json: ", 0), 0u);
}
