// Tile storage and grid conversions.
#include "engine/tilemap/Tilemap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawBuilder.h"

namespace eng {

const Tilemap::Tile* Tilemap::find(Vec3i cell) const {
    auto it = tiles_.find(cell);
    return it == tiles_.end() ? nullptr : &it->second;
}
Tilemap::Tile* Tilemap::find(Vec3i cell) {
    auto it = tiles_.find(cell);
    return it == tiles_.end() ? nullptr : &it->second;
}

void Tilemap::setTile(Vec3i cell, Color color) {
    if (!tiles_.count(cell)) order_.push_back(cell);
    tiles_[cell] = Tile{color, TileFlags::LockColor};
    boundsDirty_ = true;
}

void Tilemap::removeTile(Vec3i cell) {
    if (tiles_.erase(cell)) {
        order_.erase(std::remove(order_.begin(), order_.end(), cell), order_.end());
        boundsDirty_ = true;
    }
}

void Tilemap::setTileFlags(Vec3i cell, TileFlags flags) {
    if (Tile* t = find(cell)) t->flags = flags;
}

TileFlags Tilemap::getTileFlags(Vec3i cell) const {
    const Tile* t = find(cell);
    return t ? t->flags : TileFlags::None;
}

void Tilemap::setColor(Vec3i cell, Color color) {
    Tile* t = find(cell);
    if (t && (static_cast<unsigned>(t->flags) & static_cast<unsigned>(TileFlags::LockColor)) == 0) t->color = color;
}

Color Tilemap::getColor(Vec3i cell) const {
    const Tile* t = find(cell);
    return t ? t->color : Color::white();
}

BoundsInt Tilemap::cellBounds() const {
    if (!boundsDirty_) return bounds_;
    boundsDirty_ = false;
    if (tiles_.empty()) {
        bounds_ = {};
        return bounds_;
    }
    Vec3i lo{INT_MAX, INT_MAX, INT_MAX}, hi{INT_MIN, INT_MIN, INT_MIN};
    for (auto& [c, t] : tiles_) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    bounds_ = {lo, {hi.x - lo.x + 1, hi.y - lo.y + 1, hi.z - lo.z + 1}};
    return bounds_;
}

Bounds Tilemap::localBounds() const {
    BoundsInt b = cellBounds();
    Vec3 lo{static_cast<float>(b.position.x), static_cast<float>(b.position.y), 0};
    Vec3 size{static_cast<float>(b.size.x), static_cast<float>(b.size.y), 0};
    return {lo + size * 0.5f, size * 0.5f};
}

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
    float lx = s.x != 0 ? (world.x - p.x) / s.x : 0;
    float ly = s.y != 0 ? (world.y - p.y) / s.y : 0;
    return {static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly)), 0};
}

void Tilemap::collectDraw(DrawBuilder& out) {
    if (!tileSprite) return;
    Vec3 s = gameObject().transform().lossyScale();
    for (const Vec3i& c : order_) {
        const Tile& t = tiles_.at(c);
        if (t.color.a <= 0) continue;
        Vec3 p = cellToWorld(c);
        DrawItem item;
        item.kind = DrawKind::Sprite;
        item.space = DrawSpace::World;
        item.sprite = tileSprite;
        item.rect = {p.x, p.y, s.x, s.y};
        item.color = t.color;
        item.order = sortingOrder;
        item.object = gameObject().name();
        out.list.items.push_back(std::move(item));
    }
}

}  // namespace eng
