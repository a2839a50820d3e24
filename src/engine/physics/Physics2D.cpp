// Hit shapes register while shown; the hit test checks them in the order they were shown.
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace eng {
namespace {
// Built on the first call, so it exists whenever a shape registers.
std::vector<Ref<BoxCollider2D>>& shapes() {
    static std::vector<Ref<BoxCollider2D>> s;
    return s;
}
}  // namespace

Bounds BoxCollider2D::worldBounds() const {
    const Transform& t = gameObject().transform();
    Vec3 s = t.lossyScale();
    Vec3 p = t.position();
    // The offset keeps the scale's sign while the half-size drops it: size 2, offset 0.5 and scale
    // -2 give a centre 1 to the left and a half-width of 2.
    return {{p.x + offset.x * s.x, p.y + offset.y * s.y, p.z},
            {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, 0}};
}

void BoxCollider2D::onShow() { Physics2D::add(this); }
void BoxCollider2D::onHide() { Physics2D::remove(this); }

void Physics2D::add(BoxCollider2D* c) {
    // Keeps a shape listed once; adding it again moves it to the end of the hit order.
    remove(c);
    shapes().push_back(Ref<BoxCollider2D>(c));
}

void Physics2D::remove(BoxCollider2D* c) {
    auto& s = shapes();
    // Also sweeps out references that have become empty.
    s.erase(std::remove_if(s.begin(), s.end(), [c](const Ref<BoxCollider2D>& r) { return !r || r.get() == c; }),
            s.end());
}

GameObject* Physics2D::overlapPoint(Vec2 world) {
    for (auto& r : shapes()) {
        BoxCollider2D* c = r.get();
        // Being listed is not enough, so the owner's state is checked at each test.
        if (!c || !c->gameObject().activeInHierarchy() || c->gameObject().destroyed()) continue;
        if (c->worldBounds().contains2D(world)) return &c->gameObject();
    }
    return nullptr;
}

}  // namespace eng
