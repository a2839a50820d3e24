// Stretches the background picture so that it exactly fills the main camera's view.
#include "game/effects/BackgroundScaler.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace tess {

void BackgroundScaler::onStart() {
    mainCamera = eng::Camera::main();
    scaleBackgroundToFitImage();
}

void BackgroundScaler::onFrame() {
    eng::Camera* cam = mainCamera.get();
    if (cam && (eng::engine().screenSize() != fittedScreen_ || cam->orthographicSize != fittedSize_))
        scaleBackgroundToFitImage();
}

void BackgroundScaler::scaleBackgroundToFitImage() {
    eng::Camera* cam = mainCamera.get();
    // Noted first, so that a scene without the parts warns once, not every frame.
    fittedScreen_ = eng::engine().screenSize();
    fittedSize_ = cam ? cam->orthographicSize : 0;
    eng::SpriteRenderer* renderer = backgroundImage ? backgroundImage->getComponent<eng::SpriteRenderer>() : nullptr;
    if (!cam || !renderer || !renderer->sprite) {
        eng::engine().log().warning("BackgroundScaler: needs a main camera and a background object with a sprite");
        return;
    }
    const eng::Vec2i screen = eng::engine().screenSize();
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    cam->setAspect(aspect);
    // The view's height in sprite pixels, the sprite being drawn at 100 pixels per unit.
    const float H = cam->orthographicSize * 100.0f * 2.0f;
    const eng::Rect rect = renderer->sprite->rect;
    backgroundImage->transform().localScale = {aspect * H / rect.w, H / rect.h, 1};
}

}  // namespace tess
