// The loading screen: loads the game, score and base scenes in turn while its bar fills.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"

namespace tess {

class Loading : public eng::Cloneable<Loading> {
public:
    eng::Ref<eng::Image> progressBar;  // set in the scene

    // Runs when the start-up scene starts: begins the loading task. The base scene's managers
    // must register before that task ends.
    void onStart() override;
    void remapRefs(const eng::CloneMap& m) override { progressBar.remap(m); }

private:
    eng::Task loadAll();
    void setFill(float fill);
    float fill() const;
};

}  // namespace tess
