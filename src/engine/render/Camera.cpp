// Camera conversions and the registry behind Camera::main().
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {
// Converts between screen pixels and world units around the camera's position, and picks the main
// camera from a shared list that onShow adds to and onHide removes from. Both conversions use the
// same half extents, so each undoes the other while the screen and view sizes are positive.
std::vector<Ref<Camera>>& cameras() {
    static std::vector<Ref<Camera>> c;
    return c;
}
}  // namespace

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Vec2i s = engine().screenSize();
    return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.0f;
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    Vec2i s = engine().screenSize();
    Vec3 c = gameObject().transform().position();
    float halfW = orthographicSize * aspect();
    // On a screen 1080 wide with half width 2.8125, x = 810 gives 0.75, so 1.40625 units right of
    // the camera. A screen without width maps to the centre.
    float nx = s.x > 0 ? screen.x / static_cast<float>(s.x) : 0.5f;
    float ny = s.y > 0 ? screen.y / static_cast<float>(s.y) : 0.5f;
    return {c.x + (nx * 2 - 1) * halfW, c.y + (ny * 2 - 1) * orthographicSize, screen.z};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    Vec2i s = engine().screenSize();
    Vec3 c = gameObject().transform().position();
    float halfW = orthographicSize * aspect();
    float nx = halfW > 0 ? ((world.x - c.x) / halfW + 1) * 0.5f : 0.5f;
    float ny = orthographicSize > 0 ? ((world.y - c.y) / orthographicSize + 1) * 0.5f : 0.5f;
    return {nx * static_cast<float>(s.x), ny * static_cast<float>(s.y), world.z};
}

Camera* Camera::main() {
    Camera* any = nullptr;
    for (auto& r : cameras()) {
        Camera* c = r.get();
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        if (c->gameObject().tag() == "MainCamera") return c;
        // Without a tagged camera, the active one shown earliest wins.
        if (!any) any = c;
    }
    return any;
}

void Camera::onShow() { cameras().push_back(Ref<Camera>(this)); }

void Camera::onHide() {
    auto& c = cameras();
    c.erase(std::remove_if(c.begin(), c.end(), [this](const Ref<Camera>& r) { return !r || r.get() == this; }),
            c.end());
}

}  // namespace eng
