// Stretches the background picture so that it exactly fills the main camera's view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace tess {

class BackgroundScaler : public eng::Cloneable<BackgroundScaler> {
public:
    eng::Ref<eng::GameObject> backgroundImage;  // set in the scene: draws the background sprite
    eng::Ref<eng::Camera> mainCamera;           // taken when the scene starts

    // Fits when the scene starts, and again whenever the screen or the camera's size changes
    // (a phone turned, a browser's bar sliding away): the camera takes the screen's new shape.
    void onStart() override;
    void onFrame() override;
    void scaleBackgroundToFitImage();

    void remapRefs(const eng::CloneMap& m) override { backgroundImage.remap(m); }

private:
    eng::Vec2i fittedScreen_{};  // what the last fit was made for
    float fittedSize_ = 0;
};

}  // namespace tess
