// A tile map on a grid of 1-unit cells: which cells hold a tile, each tile's flags and colour,
// and conversions between cells, the map's own coordinates and the world.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

enum class TileFlags : unsigned { None = 0, LockColor = 1 };

class Tilemap : public Cloneable<Tilemap> {
public:
    const Sprite* tileSprite = nullptr;  // how each tile is drawn
    int sortingOrder = 0;

    // Puts a tile on a cell; a new tile's colour is locked until its flags are cleared.
    void setTile(Vec3i cell, Color color = Color::white());
    void removeTile(Vec3i cell);
    bool hasTile(Vec3i cell) const { return find(cell) != nullptr; }
    std::size_t tileCount() const { return tiles_.size(); }

    void setTileFlags(Vec3i cell, TileFlags flags);
    TileFlags getTileFlags(Vec3i cell) const;
    // Ignored while the tile's colour is locked, and for cells without a tile.
    void setColor(Vec3i cell, Color color);
    Color getColor(Vec3i cell) const;

    // The smallest box of cells that holds every tile; its position is the origin.
    BoundsInt cellBounds() const;
    Vec3i origin() const { return cellBounds().position; }
    // The cell box in the map's own coordinates.
    Bounds localBounds() const;

    Vec3 cellToWorld(Vec3i cell) const;  // lower-left corner of the cell
    Vec3i worldToCell(Vec3 world) const;  // floor, also for negative coordinates
    Vec3 localToWorld(Vec3 local) const;

    void collectDraw(DrawBuilder& out) override;

private:
    struct Tile {
        Color color;
        TileFlags flags = TileFlags::LockColor;
    };
    const Tile* find(Vec3i cell) const;
    Tile* find(Vec3i cell);
    std::unordered_map<Vec3i, Tile, Vec3iHash> tiles_;
    // Tiles in the order they were set, for a stable drawing order.
    std::vector<Vec3i> order_;
    mutable bool boundsDirty_ = true;
    mutable BoundsInt bounds_;
};

}  // namespace eng
