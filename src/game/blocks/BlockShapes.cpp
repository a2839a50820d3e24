// Reads the block shapes, checks every rule a template relies on, and builds block templates.
#include "game/blocks/BlockShapes.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/blocks/BlockAttributes.h"
#include "game/blocks/BlockDimensions.h"

namespace tess {

// Turns the JSON text of the block shapes into a checked list and builds block objects from its
// entries. Loading reads the asset and passes it to the parser, which stores the list only once
// all entries have passed. A breach goes through one failure path that records the message,
// empties the list and returns false, so a failed reload also drops the shapes loaded before.
bool BlockShapes::fail(const std::string& file, const std::string& rule) {
    lastError_ = file + ": " + rule;
    loaded_ = false;
    shapes_.clear();
    if (eng::Engine::exists()) eng::engine().log().warning(lastError_);
    return false;
}

bool BlockShapes::load(const std::string& path) {
    // Without an engine there is no asset reader, so load fails as if the file were missing; parse
    // itself works without one.
    std::optional<std::string> text = eng::Engine::exists() ? eng::engine().readAsset(path) : std::nullopt;
    if (!text) return fail(path, "the block shapes are missing");
    return parse(*text, path);
}

namespace {
// A whole number an int holds; read whole first, so that 4294967297 is refused, not taken as 1.
bool fitsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// Whether the squares (all inside the w x h box) touch each of its four sides.
bool spansItsBox(const std::vector<eng::Vec2i>& squares, int w, int h) {
    int minX = w, maxX = -1, minY = 1, maxY = -h;
    for (const auto& o : squares) {
        minX = std::min(minX, o.x);
        maxX = std::max(maxX, o.x);
        minY = std::min(minY, o.y);
        maxY = std::max(maxY, o.y);
    }
    return minX == 0 && maxX == w - 1 && maxY == 0 && minY == -(h - 1);
}

// Reads the squares of a w x h block into `out`; answers the rule they break, or "".
std::string readSquares(const nlohmann::json& squares, int w, int h, std::vector<eng::Vec2i>& out) {
    std::set<std::pair<int, int>> seen;
    for (const nlohmann::json& sq : squares) {
        if (!sq.is_array() || sq.size() != 2 || !fitsInt(sq[0]) || !fitsInt(sq[1]))
            return "a square must be a pair of whole numbers [dx, dy]";
        eng::Vec2i o{sq[0].get<int>(), sq[1].get<int>()};
        if (o.x < 0 || o.x > w - 1 || o.y > 0 || o.y < -(h - 1))
            return "square offsets must lie in 0..width-1 and -(height-1)..0 "
                   "(x right, y up, top-left cell at 0,0)";
        if (!seen.insert({o.x, o.y}).second) return "duplicate square";
        out.push_back(o);
    }
    if (out.empty() || out.size() > 5) return "must have 1 to 5 squares";
    if (!spansItsBox(out, w, h)) return "squares must span exactly its width and height";
    return {};
}

// Reads entry `i` of the block list into `s`; answers the rule it breaks, named by entry until
// its id is known and by block after, or "".
std::string readShape(const nlohmann::json& b, std::size_t i, BlockShape& s) {
    const std::string entry = "entry " + std::to_string(i) + ": ";
    auto isInt = [&](const char* key) { return b.is_object() && b.contains(key) && fitsInt(b[key]); };
    if (!isInt("id") || !isInt("width") || !isInt("height") || !b.contains("squares") || !b["squares"].is_array())
        return entry + "needs whole numbers \"id\", \"width\", \"height\" within an int and an array \"squares\"";
    s.id = b["id"].get<int>();
    s.width = b["width"].get<int>();
    s.height = b["height"].get<int>();
    if (s.id != static_cast<int>(i) + 1) return entry + "ids must run 1..31 in order, found " + std::to_string(s.id);
    const std::string where = "block " + std::to_string(s.id) + ": ";
    auto [w, h] = BlockDimensions::table().at(s.id);
    if (s.width != w || s.height != h)
        return where + "must be " + std::to_string(w) + " wide and " + std::to_string(h) + " high";
    if (std::string rule = readSquares(b["squares"], w, h, s.squares); !rule.empty()) return where + rule;
    return {};
}
}  // namespace

bool BlockShapes::parse(const std::string& text, const std::string& file) {
    using nlohmann::json;
    lastError_.clear();
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return fail(file, "not valid JSON");
    if (!root.is_object() || !root.contains("blocks") || !root["blocks"].is_array())
        return fail(file, "the root must be an object with an array \"blocks\"");
    const json& blocks = root["blocks"];
    if (blocks.size() != static_cast<std::size_t>(BlockDimensions::kKinds))
        return fail(file, "there must be exactly 31 block kinds, found " + std::to_string(blocks.size()));
    std::vector<BlockShape> shapes;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        BlockShape s;
        if (std::string rule = readShape(blocks[i], i, s); !rule.empty()) return fail(file, rule);
        shapes.push_back(std::move(s));
    }
    shapes_ = std::move(shapes);
    loaded_ = true;
    return true;
}

const BlockShape* BlockShapes::find(int id) const {
    // The returned pointer is valid only until the next load or parse replaces or clears the list.
    for (const auto& s : shapes_)
        if (s.id == id) return &s;
    return nullptr;
}

eng::GameObject& BlockShapes::buildTemplate(eng::GameObject& parent, const BlockShape& shape,
                                            const eng::Sprite* square) {
    eng::GameObject& root = parent.addChild(blockName(shape.id));
    auto& attrs = root.addComponent<BlockAttributes>();
    attrs.id = shape.id;
    attrs.count = static_cast<std::int32_t>(shape.squares.size());
    attrs.width = shape.width;
    attrs.height = shape.height;
    for (const auto& o : shape.squares) {
        // Negating y gives the row: a square at (2, -1) sets index 2 of the second row. The guards
        // matter for shapes that did not come through parse.
        if (auto* row = attrs.getRow(-o.y); row && o.x >= 0 && o.x < 5) (*row)[static_cast<std::size_t>(o.x)] = 1;
    }
    // Squares are one unit with their pivot at the centre, so the block covers
    // x -0.5 .. width-0.5 and y -(height-0.5) .. 0.5 around its origin.
    auto touch = [](int cells) {
        // One cell gives 1 + 2 = 3, four give 6, and five would give 7 but are capped at 6.5.
        return std::clamp(static_cast<float>(cells) + 2 * kTouchMargin, kTouchMin, kTouchMax);
    };
    // The middle of the bounding box, not of the squares: 3 by 2 gives (1, -0.5), with a touch box
    // of 5 by 4.
    eng::Vec2 centre{static_cast<float>(shape.width - 1) * 0.5f, -static_cast<float>(shape.height - 1) * 0.5f};
    root.addComponent<eng::BoxCollider2D>(eng::Vec2{touch(shape.width), touch(shape.height)}, centre);
    for (std::size_t k = 0; k < shape.squares.size(); ++k) {
        eng::GameObject& sq = root.addChild("Square-" + std::to_string(k));
        sq.setTag("SpriteBlock");
        sq.transform().localPosition = {static_cast<float>(shape.squares[k].x), static_cast<float>(shape.squares[k].y),
                                        0};
        sq.addComponent<eng::SpriteRenderer>(square);
    }
    return root;
}

}  // namespace tess
