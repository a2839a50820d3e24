// Tile storage and grid conversions.
#include "engine/tilemap/Tilemap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawBuilder.h"

namespace eng {

namespace {
// Position of a cell in a dense array over `box`, or -1 outside it.
std::int64_t slotIn(const BoundsInt& box, Vec3i c) {
    // Widened to 64 bits before subtracting, since two distant int coordinates can differ by more
    // than an int holds.
    const std::int64_t x = std::int64_t{c.x} - box.position.x;
    const std::int64_t y = std::int64_t{c.y} - box.position.y;
    const std::int64_t z = std::int64_t{c.z} - box.position.z;
    if (x < 0 || y < 0 || z < 0 || x >= box.size.x || y >= box.size.y || z >= box.size.z) return -1;
    // In a box of size 4 x 3 x 1, the cell at offset (2, 1, 0) gets slot (0 * 3 + 1) * 4 + 2 = 6.
    return (z * box.size.y + y) * box.size.x + x;
}
}  // namespace

void Tilemap::rebuildGrid() const {
    gridDirty_ = false;
    grid_.clear();
    // This call also refreshes bounds_, which indexOf reads directly. So a clean grid implies
    // clean bounds.
    const BoundsInt& b = cellBounds();
    if (tiles_.empty()) return;
    // With 10 tiles the grid may cover up to 4 * 10 + 64 = 104 cells; a larger box leaves it
    // empty.
    const std::int64_t cells = std::int64_t{b.size.x} * b.size.y * b.size.z;
    // Dense only while it stays within a few times the tiles' own storage.
    if (cells > 4 * static_cast<std::int64_t>(tiles_.size()) + 64) return;
    grid_.assign(static_cast<std::size_t>(cells), -1);
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        grid_[static_cast<std::size_t>(slotIn(b, tiles_[i].cell))] = static_cast<std::int32_t>(i);
}

// An empty grid after the rebuild means a sparse or empty map, so the look-up falls back to the
// hash map. With a dense grid, a cell outside the box is answered without any look-up.
std::int32_t Tilemap::indexOf(Vec3i cell) const {
    if (gridDirty_) rebuildGrid();
    if (!grid_.empty()) {
        std::int64_t slot = slotIn(bounds_, cell);
        return slot < 0 ? -1 : grid_[static_cast<std::size_t>(slot)];
    }
    auto it = index_.find(cell);
    return it == index_.end() ? -1 : it->second;
}

const Tilemap::Tile* Tilemap::find(Vec3i cell) const {
    std::int32_t i = indexOf(cell);
    return i < 0 ? nullptr : &tiles_[static_cast<std::size_t>(i)];
}
Tilemap::Tile* Tilemap::find(Vec3i cell) {
    std::int32_t i = indexOf(cell);
    return i < 0 ? nullptr : &tiles_[static_cast<std::size_t>(i)];
}

void Tilemap::setTile(Vec3i cell, Color color) {
    // try_emplace reserves the next position for a new cell and leaves a known cell's index alone.
    // Setting a known cell again therefore keeps its place in the drawing order, but locks its
    // colour again.
    auto [it, added] = index_.try_emplace(cell, static_cast<std::int32_t>(tiles_.size()));
    if (!added) {
        tiles_[static_cast<std::size_t>(it->second)] = Tile{cell, color, TileFlags::LockColor};
        return;
    }
    tiles_.push_back(Tile{cell, color, TileFlags::LockColor});
    // Dirty bounds are left alone: cellBounds will scan all tiles, this one included.
    if (!boundsDirty_) {
        if (tiles_.size() == 1) {
            bounds_ = {cell, {1, 1, 1}};
        } else if (slotIn(bounds_, cell) < 0) {
            Vec3i lo{std::min(bounds_.position.x, cell.x), std::min(bounds_.position.y, cell.y),
                     std::min(bounds_.position.z, cell.z)};
            // The upper corner is exclusive, hence the + 1 on the next line. A box over x 0 to 2
            // has its corner at 3; adding cell 5 moves it to 6, giving size 6.
            Vec3i hi = bounds_.max();
            hi = {std::max(hi.x, cell.x + 1), std::max(hi.y, cell.y + 1), std::max(hi.z, cell.z + 1)};
            bounds_ = {lo, {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}};
            // A changed box gives cells other slots, so the old grid cannot be patched.
            gridDirty_ = true;
        }
    }
    // A new cell inside the box the grid covers only fills its slot.
    if (!gridDirty_ && !grid_.empty() && !boundsDirty_)
        grid_[static_cast<std::size_t>(slotIn(bounds_, cell))] = it->second;
    else
        gridDirty_ = true;
}

void Tilemap::removeTile(Vec3i cell) {
    auto it = index_.find(cell);
    if (it == index_.end()) return;
    // Read before the erase, which invalidates the iterator.
    const auto at = static_cast<std::size_t>(it->second);
    index_.erase(it);
    tiles_.erase(tiles_.begin() + static_cast<std::ptrdiff_t>(at));
    // Erasing from the vector moves each later tile down by one, so their indices are written
    // again. This keeps the drawing order, at a cost that grows with the tiles behind the removed
    // one.
    for (std::size_t i = at; i < tiles_.size(); ++i) index_[tiles_[i].cell] = static_cast<std::int32_t>(i);
    // The tile may have been on the edge of the box, which can then shrink.
    boundsDirty_ = true;
    gridDirty_ = true;
}

void Tilemap::setTileFlags(Vec3i cell, TileFlags flags) {
    if (Tile* t = find(cell)) t->flags = flags;
}

TileFlags Tilemap::getTileFlags(Vec3i cell) const {
    const Tile* t = find(cell);
    return t ? t->flags : TileFlags::None;
}

// A tile from setTile starts locked, so its flags have to be cleared through setTileFlags before a
// new colour takes effect.
void Tilemap::setColor(Vec3i cell, Color color) {
    Tile* t = find(cell);
    if (t && (static_cast<unsigned>(t->flags) & static_cast<unsigned>(TileFlags::LockColor)) == 0) t->color = color;
}

Color Tilemap::getColor(Vec3i cell) const {
    const Tile* t = find(cell);
    return t ? t->color : Color::white();
}

// Computed on demand: the mutable cache is refilled only after a removal or before first use, as
// setTile extends clean bounds itself.
BoundsInt Tilemap::cellBounds() const {
    if (!boundsDirty_) return bounds_;
    boundsDirty_ = false;
    if (tiles_.empty()) {
        bounds_ = {};
        return bounds_;
    }
    Vec3i lo{INT_MAX, INT_MAX, INT_MAX}, hi{INT_MIN, INT_MIN, INT_MIN};
    for (const Tile& t : tiles_) {
        const Vec3i& c = t.cell;
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    // Here hi is the last occupied cell, not one past it, so the size needs + 1: cells -2 to 3
    // span 3 - (-2) + 1 = 6.
    bounds_ = {lo, {hi.x - lo.x + 1, hi.y - lo.y + 1, hi.z - lo.z + 1}};
    return bounds_;
}

Bounds Tilemap::localBounds() const {
    BoundsInt b = cellBounds();
    Vec3 lo{static_cast<float>(b.position.x), static_cast<float>(b.position.y), 0};
    Vec3 size{static_cast<float>(b.size.x), static_cast<float>(b.size.y), 0};
    // Given as centre and half size: a box from x = -2 with size 6 has centre 1 and half size 3.
    return {lo + size * 0.5f, size * 0.5f};
}

// Applies scale and position only; rotation plays no part, and the local z is dropped.
Vec3 Tilemap::localToWorld(Vec3 local) const {
    const Transform& t = gameObject().transform();
    return t.position() + t.lossyScale().scaled({local.x, local.y, 0});
}

Vec3 Tilemap::cellToWorld(Vec3i cell) const {
    return localToWorld({static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
}

Vec3i Tilemap::worldToCell(Vec3 world) const {
    const Transform& t = gameObject().transform();
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    // A zero scale cannot be inverted, so that axis maps to cell 0 instead of dividing by zero.
    float lx = s.x != 0 ? (world.x - p.x) / s.x : 0;
    float ly = s.y != 0 ? (world.y - p.y) / s.y : 0;
    // With the map at x = 1 and scale 2, world x 0.5 gives -0.25 and so cell -1; a plain cast
    // would give 0.
    return {static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly)), 0};
}

void Tilemap::collectDraw(DrawBuilder& out) {
    if (!tileSprite || tiles_.empty()) return;
    // cellToWorld, with the transform walked once for the whole map.
    const Transform& tr = gameObject().transform();
    const Vec3 pos = tr.position();
    const Vec3 s = tr.lossyScale();
    const std::string& name = gameObject().name();
    auto& items = out.list.items;
    for (const Tile& t : tiles_) {
        if (t.color.a <= 0) continue;
        Vec3 p = pos + s.scaled({static_cast<float>(t.cell.x), static_cast<float>(t.cell.y), 0});
        DrawItem& item = items.emplace_back();
        item.kind = DrawKind::Sprite;
        item.space = DrawSpace::World;
        item.sprite = tileSprite;
        // Cells are one unit wide, so the scale itself is the tile's size, measured from its
        // lower-left corner.
        item.rect = {p.x, p.y, s.x, s.y};
        item.color = t.color;
        item.order = sortingOrder;
        item.object = name;
    }
}

}  // namespace eng
