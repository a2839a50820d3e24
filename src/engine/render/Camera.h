// Orthographic camera: half-height, aspect, and conversions between screen pixels and world.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Camera : public Cloneable<Camera> {
public:
    float orthographicSize = 5.0f;  // half the view's height in world units
    Color background{0, 0, 0, 1};

    // The screen's aspect unless set explicitly.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    void resetAspect() { aspect_ = 0; }

    // Screen points are pixels from the lower-left corner; z passes through.
    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToScreen(Vec3 world) const;

    // The active camera tagged "MainCamera" in a loaded scene, or any active camera.
    static Camera* main();

    void onShow() override;
    void onHide() override;

private:
    float aspect_ = 0;
};

}  // namespace eng
