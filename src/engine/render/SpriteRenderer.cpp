// Sprite renderer bounds and drawing.
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DrawBuilder.h"

namespace eng {

// Combines a sprite's size and pivot with the object's scale into a world box, which is then
// recorded as a draw item or merged with those of a whole hierarchy.
Bounds SpriteRenderer::bounds() const {
    const Transform& t = gameObject().transform();
    Vec3 pos = t.position();
    if (!sprite) return {pos, {}};
    Vec3 s = t.lossyScale();
    Vec2 size = sprite->worldSize();
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    // The offset keeps the scale's sign while the size drops it, so a negative scale mirrors the
    // box about the pivot: width 2, pivot 0.25 and scale -1 put the centre 0.5 left of the
    // position.
    Vec3 c{pos.x + (0.5f - sprite->pivot.x) * size.x * s.x, pos.y + (0.5f - sprite->pivot.y) * size.y * s.y, pos.z};
    return {c, {w * 0.5f, h * 0.5f, 0}};
}

void SpriteRenderer::collectDraw(DrawBuilder& out) {
    if (!sprite || color.a <= 0) return;
    Bounds b = bounds();
    if (b.extents.x <= 0 || b.extents.y <= 0) return;
    DrawItem& item = out.list.items.emplace_back();
    item.kind = DrawKind::Sprite;
    item.space = DrawSpace::World;
    item.sprite = sprite;
    item.rect = {b.center.x - b.extents.x, b.center.y - b.extents.y, b.extents.x * 2, b.extents.y * 2};
    item.color = color;
    item.order = sortingOrder;
    item.additive = additive;
    item.ambient = ambient;
    item.object = gameObject().name();
}

Bounds drawnBounds(const GameObject& root) {
    std::vector<SpriteRenderer*> rs;
    root.getComponentsInChildren<SpriteRenderer>(rs, true);
    if (rs.empty()) return {root.transform().position(), {}};
    // Starts from a real box, since an empty one at the origin would stretch the union.
    Bounds b = rs.front()->bounds();
    for (std::size_t i = 1; i < rs.size(); ++i) b.encapsulate(rs[i]->bounds());
    return b;
}

}  // namespace eng
