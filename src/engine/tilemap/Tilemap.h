// A tile map on a grid of 1-unit cells: which cells hold a tile, each tile's flags and colour,
// and conversions between cells, the map's own coordinates and the world.
#pragma once

#include <cstdint>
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
    bool hasTile(Vec3i cell) const { return indexOf(cell) >= 0; }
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

    Vec3 cellToWorld(Vec3i cell) const;   // lower-left corner of the cell
    Vec3i worldToCell(Vec3 world) const;  // floor, also for negative coordinates
    Vec3 localToWorld(Vec3 local) const;

    void collectDraw(DrawBuilder& out) override;

private:
    struct Tile {
        Vec3i cell;
        Color color;
        TileFlags flags = TileFlags::LockColor;
    };
    // Index into tiles_ of the tile on a cell, or -1.
    std::int32_t indexOf(Vec3i cell) const;
    const Tile* find(Vec3i cell) const;
    Tile* find(Vec3i cell);
    void rebuildGrid() const;
    // Tiles in the order they were first set: drawing walks them as they are.
    std::vector<Tile> tiles_;
    std::unordered_map<Vec3i, std::int32_t, Vec3iHash> index_;
    // For a map that fills most of its box (a board), index_ again as a dense array over
    // cellBounds(), x fastest, -1 where there is no tile; empty for a sparse map, which looks
    // cells up in index_. Rebuilt on the first look-up after the box changed.
    mutable std::vector<std::int32_t> grid_;
    mutable bool gridDirty_ = true;
    mutable bool boundsDirty_ = true;
    mutable BoundsInt bounds_;
};

}  // namespace eng
