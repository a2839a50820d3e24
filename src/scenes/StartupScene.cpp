// The start-up scene: the loading screen with its progress bar.
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/Loading.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace tess::scenes {

// Builds the object tree of the loading screen and registers a builder for each of four scene
// paths. The sprites are defined before the first image names one. The Loading component is handed
// a reference to the fill image, which is how it reaches the bar.
void buildStartupScene(eng::Scene& scene) {
    defineSprites();
    eng::GameObject& root = scene.createRoot("LoadingScreen");
    canvas(root, 90);
    image(fill(root, "Background"), "background", eng::Color::white(), true);
    eng::GameObject& logo = at(root, "Logo", {0.5f, 0.6f}, {0, 0}, {360, 360});
    image(logo, "logo");
    label(at(root, "Title", {0.5f, 0.6f}, {0, -290}, {900, 140}), "Tessarine", 110, palette::gold);
    image(at(root, "BarBack", {0.5f, 0.3f}, {0, 0}, {720, 44}), "bar_back", palette::panel);
    // Placed like BarBack but 8 units smaller both ways, so a rim of the back shows around it.
    eng::GameObject& fillBar = at(root, "BarFill", {0.5f, 0.3f}, {0, 0}, {712, 36});
    eng::Image& bar = image(fillBar, "bar_fill", palette::primary);
    bar.fillAmount = 0;
    auto& loading = root.addComponent<Loading>();
    loading.progressBar = eng::Ref<eng::Image>(&bar);
}

void registerScenes(eng::SceneManager& scenes) {
    scenes.registerBuilder(kStartupScene.path, buildStartupScene);
    scenes.registerBuilder(kBaseScene.path, buildBaseScene);
    scenes.registerBuilder(kGameScene.path, buildGameScene);
    scenes.registerBuilder(kScoreScene.path, buildScoreScene);
}

}  // namespace tess::scenes
