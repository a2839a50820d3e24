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

    // Fits once per scene start, with the camera's size at that moment.
    void onStart() override;
    void scaleBackgroundToFitImage();

    void remapRefs(const eng::CloneMap& m) override { backgroundImage.remap(m); }
};

}  // namespace tess
