// The block shape data, its checks, and the block templates built from it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/blocks/BlockAttributes.h"
#include "game/blocks/BlockDimensions.h"
#include "game/blocks/BlockShapes.h"
#include "game/blocks/Helper.h"

using tess::BlockShapes;

namespace {
// The tests load the shipped shape data, break copies of it one rule at a time, and build block
// templates to compare with their records. Engine brings up a headless engine; its backend is
// declared first because the engine is constructed from it. Code under test and helpers reach that
// engine through eng::engine() for assets and the log, so tests that need either create an Engine
// before anything else. The tag search works on plain scene objects and does without one.
struct Engine {
    eng::HeadlessBackend backend;
    eng::Engine engine{backend};
};
// Needs a live Engine, and dereferences the result directly, so the asset has to exist.
std::string shippedText() { return *eng::engine().readAsset("blocks/blocks.json"); }
}  // namespace

TEST(BlockShapes, ShippedShapesLoadAndMatchTheSizeTable) {
    Engine e;
    BlockShapes shapes;
    ASSERT_TRUE(shapes.load()) << shapes.lastError();
    ASSERT_EQ(shapes.shapes().size(), 31u);
    for (const auto& s : shapes.shapes())
        EXPECT_EQ((std::pair<int, int>{s.width, s.height}), tess::BlockDimensions::table().at(s.id)) << s.id;
}

TEST(BlockShapes, EachBreachIsReportedOnceWithFileAndRule) {
    Engine e;
    using nlohmann::json;
    const json shipped = json::parse(shippedText());
    // rule is a fragment looked for in the logged message, so rewording a message in the parser
    // means changing it here as well. breakIt damages a copy of the shipped data in one place.
    struct Case {
        const char* rule;
        std::function<void(json&)> breakIt;
    } cases[] = {
        {"exactly 31", [](json& j) { j["blocks"].erase(30); }},
        {"ids must run 1..31", [](json& j) { j["blocks"][4]["id"] = 7; }},
        {"must be 1 wide and 1 high", [](json& j) { j["blocks"][0]["width"] = 2; }},
        {"must lie in",
         [](json& j) {
             // The record's width and height stay as they were, so the moved square falls outside
             // them.
             j["blocks"][1]["squares"][1] = json::array({1, 1});
         }},
        {"duplicate square",
         [](json& j) {
             // Overwriting one square with a copy of another keeps the number of squares
             // unchanged, so the count rule has nothing to report.
             j["blocks"][9]["squares"][2] = json::array({1, 0});
         }},
        {"span exactly", [](json& j) { j["blocks"][9]["squares"] = json::parse("[[0,0],[1,0]]"); }},
        {"1 to 5 squares", [](json& j) { j["blocks"][0]["squares"] = json::array(); }},
        {"not valid JSON", [](json& j) { j = "garbage"; }},
        // Numbers past an int are refused, not wrapped into a fitting value (4294967297 -> 1).
        {"within an int", [](json& j) { j["blocks"][0]["id"] = 4294967297ull; }},
        {"within an int", [](json& j) { j["blocks"][0]["width"] = -4294967295ll; }},
        {"pair of whole numbers",
         [](json& j) {
             // 4294967296 is 2 to the power 32 and would wrap to 0 in a 32-bit int, turning the
             // pair into a plausible (0, 0).
             j["blocks"][0]["squares"][0] = json::array({4294967296ull, 0});
         }},
    };
    for (const auto& c : cases) {
        json j = shipped;
        c.breakIt(j);
        // A string value marks the invalid JSON case. Dumping it would give a quoted string, which
        // is valid JSON, so text that cannot be parsed is used in its place.
        std::string text = j.is_string() ? "{[" : j.dump();
        // Cleared for each case, so the single line expected below comes from this parse alone.
        eng::engine().log().clear();
        BlockShapes shapes;
        EXPECT_FALSE(shapes.parse(text, "blocks/test.json")) << c.rule;
        EXPECT_FALSE(shapes.loaded());
        ASSERT_EQ(eng::engine().log().lines().size(), 1u) << c.rule;
        const std::string& line = eng::engine().log().lines()[0].text;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(line.rfind("blocks/test.json: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.rule), std::string::npos) << line;
    }
}

TEST(BlockShapes, TemplateCarriesRecordSquaresAndAFingerSizedTouchBox) {
    Engine e;
    BlockShapes shapes;
    ASSERT_TRUE(shapes.load());
    const eng::Sprite* square = e.engine.sprites().define("sq", 100, 100);
    eng::Scene scene("T", "Scenes/T");
    eng::GameObject& parent = scene.createRoot("Templates");
    for (int kind : {1, 12, 21, 22, 29}) {
        const auto& s = *shapes.find(kind);
        eng::GameObject& t = BlockShapes::buildTemplate(parent, s, square);
        EXPECT_EQ(t.name(), "Block-" + std::to_string(kind));
        auto* a = t.getComponent<tess::BlockAttributes>();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->id, kind);
        EXPECT_EQ(a->Count(), static_cast<int>(s.squares.size()));
        EXPECT_EQ(a->Width(), s.width);
        EXPECT_EQ(a->Height(), s.height);
        // The search returns children in the order they were added, which lets index k pair each
        // object with s.squares[k] below.
        auto squares = tess::Helper::FindObjectsWithTag(t, "SpriteBlock");
        ASSERT_EQ(squares.size(), s.squares.size());
        int rowsFilled = 0;
        for (int r = 0; r < 5; ++r)
            for (int v : *a->getRow(r)) rowsFilled += v;
        // Each filled cell adds 1, so a square missing from the five rows or entered twice would
        // change the sum.
        EXPECT_EQ(rowsFilled, a->Count());
        for (std::size_t k = 0; k < squares.size(); ++k) {
            // Exact comparison works because small whole numbers have exact float values.
            EXPECT_EQ(squares[k]->transform().localPosition,
                      (eng::Vec3{float(s.squares[k].x), float(s.squares[k].y), 0}));
            auto* r = squares[k]->getComponent<eng::SpriteRenderer>();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->sprite, square);
        }
        // Touch box at tray scale 0.4: at least 1.2 units, never wider than a 2.6 slot, and
        // around the drawn block.
        auto* box = t.getComponent<eng::BoxCollider2D>();
        ASSERT_TRUE(box);
        for (float side : {box->size.x, box->size.y}) {
            // Dividing by the scale gives the limits in the block's own units: at least 1.2 / 0.4
            // = 3 and at most 2.6 / 0.4 = 6.5 per side.
            EXPECT_GE(side * 0.4f, 1.2f - 1e-4f) << kind;
            EXPECT_LE(side * 0.4f, 2.6f + 1e-4f) << kind;
        }
        eng::Bounds drawn = eng::drawnBounds(t);
        // The collider offset is relative to the block while the drawn centre is a world position,
        // hence the subtraction.
        EXPECT_NEAR(box->offset.x, drawn.center.x - t.transform().position().x, 1e-4f);
        EXPECT_NEAR(box->offset.y, drawn.center.y - t.transform().position().y, 1e-4f);
        // The box covers the full drawn width unless that exceeds kTouchMax, where it may stop.
        EXPECT_GE(box->size.x, std::min(drawn.size().x, BlockShapes::kTouchMax));
    }
    // Rows run from 0 to 4; an index past them yields null, so callers can test the pointer.
    EXPECT_EQ(parent.children().front()->getComponent<tess::BlockAttributes>()->getRow(5), nullptr);
}

TEST(BlockSearch, FindObjectsWithTagIsDepthFirstAndSkipsTheRoot) {
    eng::Scene scene("T", "Scenes/T");
    eng::GameObject& root = scene.createRoot("root");
    // The root carries the tag as well, so a search that included it would put "root" in the list.
    root.setTag("SpriteBlock");
    auto& a = root.addChild("a");
    a.setTag("SpriteBlock");
    auto& holder = root.addChild("holder");
    auto& nested = holder.addChild("nested");
    nested.setTag("SpriteBlock");
    // Neither this inactive object nor the child below it may be dropped from the result.
    nested.setActive(false);
    auto& deeper = nested.addChild("deeper");
    deeper.setTag("SpriteBlock");
    auto& b = root.addChild("b");
    b.setTag("SpriteBlock");
    root.addChild("other").setTag("Untagged");
    std::vector<std::string> names;
    for (auto* go : tess::Helper::FindObjectsWithTag(root, "SpriteBlock")) names.push_back(go->name());
    // A tagged parent comes before its own children, and the untagged holder is searched through
    // without being listed.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "nested", "deeper", "b"}));
}
