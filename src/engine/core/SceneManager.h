// Scene builders by path, additive asynchronous loads, unloads and the active scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace eng {

// Progress of a load or an unload, polled once per frame by whoever asked for it.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    SceneManager() = default;
    ~SceneManager();

    // "Scenes/GameScene" names the scene "GameScene".
    void registerBuilder(const std::string& path, SceneBuilder builder);
    bool hasBuilder(const std::string& path) const { return builders_.count(path) != 0; }
    static std::string nameFromPath(const std::string& path);

    // Loads the scene on top of the open ones. It completes on a later frame (after
    // framesPerLoad frames), or inside this call when loads are immediate. An unknown path
    // answers an operation that is done with nothing loaded, and logs a warning.
    std::shared_ptr<AsyncOperation> loadAdditive(const std::string& path);
    // Unloads a loaded scene at the end of the current frame.
    std::shared_ptr<AsyncOperation> unload(const std::string& name);

    Scene* find(const std::string& name) const;
    Scene* activeScene() const { return active_; }
    // Makes a loaded scene the active one; answers false for a scene that is not loaded.
    bool setActiveScene(Scene* scene);
    std::vector<Scene*> loadedScenes() const;

    // Raised with (previous, next) whenever the active scene changes.
    Event<Scene*, Scene*> activeSceneChanged;

    void setImmediateLoads(bool immediate) { immediate_ = immediate; }
    bool immediateLoads() const { return immediate_; }
    void setFramesPerLoad(int frames) { framesPerLoad_ = frames < 1 ? 1 : frames; }
    bool loading() const { return !pending_.empty(); }
    // Loads are pending or one completed at the last advance: whoever waits on a load is
    // likely to ask for the next, so the next frame is wanted at once.
    bool busy() const { return loading() || completedInLastAdvance_ > 0; }

    // Engine internals, called in the frame's phases.
    void frame();
    void processUnloads();
    void advanceLoads();
    void unloadAll();

private:
    struct PendingLoad {
        std::string path;
        std::shared_ptr<AsyncOperation> op;
        int frames = 0;
    };
    struct PendingUnload {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    void complete(PendingLoad& load);

    std::map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<PendingLoad> pending_;
    std::vector<PendingUnload> unloads_;
    Scene* active_ = nullptr;
    bool immediate_ = false;
    int framesPerLoad_ = 1;
    int completedInLastAdvance_ = 0;
};

}  // namespace eng
