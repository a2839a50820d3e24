// A floating score text that pops out at the world origin's screen point with a particle burst.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"

namespace tess {

class LocalScore : public eng::Cloneable<LocalScore> {
public:
    eng::Ref<eng::GameObject> textOBject;  // set in the scene; carries a particle effect too
    eng::Ref<eng::Text> TextObj;           // set in the scene

    // Acts once, the first time the object is shown; needs a main camera.
    void onStart() override;

    void remapRefs(const eng::CloneMap& m) override {
        textOBject.remap(m);
        TextObj.remap(m);
    }

private:
    eng::Task ShowZoneName(float seconds);
};

}  // namespace tess
