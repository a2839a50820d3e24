// World position, scale and rectangles through the parent chain (no rotation).
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace eng {

// Asks the parent for its lossyScale(), which calls back here for the next object up, so the
// recursion ends at a root with a scale of one. Nothing is cached: a changed scale shows in the
// next query.
Vec3 Transform::parentScale() const {
    GameObject* p = owner_->parent();
    return p ? p->transform().lossyScale() : Vec3::one();
}

Vec3 Transform::lossyScale() const { return parentScale().scaled(localScale); }

Rect Transform::unscaledRect() const {
    GameObject* p = owner_->parent();
    Vec3 ps = parentScale();
    // Without a parent rectangle there is nothing to anchor to, so the anchors are ignored and
    // localPosition places the pivot from the parent's position.
    if (!p || !p->transform().isRect) {
        Vec3 o = p ? p->transform().position() : Vec3{};
        Vec2 size{sizeDelta.x * ps.x, sizeDelta.y * ps.y};
        Vec2 pv{o.x + localPosition.x * ps.x, o.y + localPosition.y * ps.y};
        return {pv.x - size.x * pivot.x, pv.y - size.y * pivot.y, size.x, size.y};
    }
    Rect pr = p->transform().worldRect();
    Vec2 aMin{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
    Vec2 aMax{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
    // The anchor span comes from the parent's worldRect() and is already scaled; sizeDelta is not,
    // hence the factor ps. With a parent 800 wide, anchors 0 and 1, sizeDelta -20 and scale 1, the
    // width is 780.
    Vec2 size{aMax.x - aMin.x + sizeDelta.x * ps.x, aMax.y - aMin.y + sizeDelta.y * ps.y};
    Vec2 ref{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    Vec2 pv{ref.x + localPosition.x * ps.x, ref.y + localPosition.y * ps.y};
    return {pv.x - size.x * pivot.x, pv.y - size.y * pivot.y, size.x, size.y};
}

Vec3 Transform::parentOrigin() const {
    GameObject* p = owner_->parent();
    if (!p) return {};
    // Must give the same reference point as unscaledRect(), or position() would drift from the
    // pivot of the drawn rectangle.
    if (!isRect || !p->transform().isRect) return p->transform().position();
    Rect pr = p->transform().worldRect();
    Vec2 aMin{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
    Vec2 aMax{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
    return {aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y, p->transform().position().z};
}

Vec3 Transform::position() const {
    Vec3 o = parentOrigin();
    return o + parentScale().scaled(localPosition);
}

void Transform::setPosition(Vec3 world) {
    Vec3 o = parentOrigin();
    Vec3 s = parentScale();
    // A zero x or y scale cannot be inverted, so that coordinate becomes 0; a zero z scale divides
    // by 1 instead.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    localPosition = {div(world.x - o.x, s.x), div(world.y - o.y, s.y), div(world.z - o.z, s.z == 0 ? 1 : s.z)};
}

Rect Transform::worldRect() const {
    Rect r = unscaledRect();
    Vec2 pv{r.x + r.w * pivot.x, r.y + r.h * pivot.y};
    float w = r.w * localScale.x, h = r.h * localScale.y;
    if (w < 0) w = -w;
    if (h < 0) h = -h;
    return {pv.x - w * pivot.x, pv.y - h * pivot.y, w, h};
}

}  // namespace eng
