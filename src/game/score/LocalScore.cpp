// A floating score text that pops out at the world origin's screen point with a particle burst.
#include "game/score/LocalScore.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"

namespace tess {

void LocalScore::onStart() {
    if (!textOBject) return;
    if (eng::Camera* cam = eng::Camera::main()) textOBject->transform().setPosition(cam->worldToScreen({0, 0, 1}));
    if (auto* ps = textOBject->getComponentInChildren<eng::ParticleSystem>(true)) ps->play();

    eng::Ref<LocalScore> self = this;
    eng::engine().tweens().sequenceAction([self] {
        if (!self || !self->textOBject) return;
        eng::GameObject& text = *self->textOBject;
        auto& tw = eng::engine().tweens();
        const float y0 = text.transform().position().y;
        const float ys = self->transform().position().y;
        tw.scale(text, {2, 2, 2}, 0.7f);
        tw.moveY(text, y0 + 100, 0.5f).ease(eng::Ease::OutCirc);
        self->startTask(self->ShowZoneName(0.7f));
        tw.moveY(text, ys - 500, 0.2f).delay(0.9f);
        tw.scale(text, {0, 0, 0}, 0.2f).delay(0.9f);
    });
}

eng::Task LocalScore::ShowZoneName(float seconds) {
    if (TextObj) TextObj->color = eng::Color::bytes(255, 255, 255, 0);
    for (float t = 0; t < seconds; t += eng::engine().time().deltaTime()) {
        // Byte opacity, truncated, as the colour is blended per 8-bit channel.
        if (TextObj) TextObj->color = eng::Color::bytes(255, 255, 255, static_cast<int>(255.0f * std::min(t, 1.0f)));
        co_await eng::WaitSeconds{0};
    }
}

}  // namespace tess
