// Loads the 31 block shapes from their data file and builds a block template from a shape.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace tess {

struct BlockShape {
    int id = 0;
    int width = 0;
    int height = 0;
    // Offsets of the squares: x right, y up, (0, 0) the top-left cell of the bounding box.
    std::vector<eng::Vec2i> squares;
};

class BlockShapes {
public:
    // Touch box limits in the block's own units: the tray shows blocks at 0.4, and a finger needs
    // about 1.2 world units there, while one tray slot is about 2.6 wide.
    static constexpr float kTouchMargin = 1.0f;
    // At the tray's 0.4 scale, 3.6 cells are 1.44 units: 48 dp on a phone (72 pixels in the
    // 540 x 960 window), the least a finger should have to hit.
    static constexpr float kTouchMin = 3.6f;
    static constexpr float kTouchMax = 6.5f;

    // Reads the asset (default "blocks/blocks.json") through the engine; answers loaded().
    bool load(const std::string& path = "blocks/blocks.json");
    // Parses and checks a text; `file` names it in the one warning logged on a breach.
    bool parse(const std::string& text, const std::string& file);

    bool loaded() const { return loaded_; }
    const std::string& lastError() const { return lastError_; }
    // In id order 1..31 once loaded.
    const std::vector<BlockShape>& shapes() const { return shapes_; }
    const BlockShape* find(int id) const;

    // Builds "Block-<id>" under `parent`: a BlockAttributes, a finger-sized BoxCollider2D and one
    // child tagged "SpriteBlock" per square, whose position is the square's centre.
    static eng::GameObject& buildTemplate(eng::GameObject& parent, const BlockShape& shape, const eng::Sprite* square);
    static std::string blockName(int kind) { return "Block-" + std::to_string(kind); }

private:
    bool fail(const std::string& file, const std::string& rule);
    std::vector<BlockShape> shapes_;
    bool loaded_ = false;
    std::string lastError_;
};

}  // namespace tess
