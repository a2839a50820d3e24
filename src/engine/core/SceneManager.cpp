// Scene loading, unloading and the active scene.
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace eng {

// Requests are queued and carried out in the frame's phases: advanceLoads builds scenes through
// complete, and processUnloads tears them down. Callers hold a shared AsyncOperation that is
// marked done when their request is finished. Most lookups see only scenes whose loaded flag is
// set, which hides one still being built or already destroyed. Destruction of the manager goes
// through unloadAll.
SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::registerBuilder(const std::string& path, SceneBuilder builder) {
    builders_[path] = std::move(builder);
}

// Drops the folders and the last extension: "a/b/Level.v2.txt" gives "Level.v2".
std::string SceneManager::nameFromPath(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::shared_ptr<AsyncOperation> SceneManager::loadAdditive(const std::string& path) {
    auto op = std::make_shared<AsyncOperation>();
    if (!builders_.count(path)) {
        Runtime::require().warn("Scene '" + path + "' has no builder; register it with SceneManager::registerBuilder.");
        op->progress = 1;
        op->isDone = true;
        return op;
    }
    PendingLoad load{path, op, 0};
    if (immediate_) {
        complete(load);
        return op;
    }
    pending_.push_back(std::move(load));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unload(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!find(name)) {
        Runtime::require().warn("Cannot unload scene '" + name + "': it is not loaded.");
        op->progress = 1;
        op->isDone = true;
        return op;
    }
    // Only the name is kept; the scene is looked up again when the queue is processed, since it
    // may be gone by then.
    unloads_.push_back({name, op});
    return op;
}

Scene* SceneManager::find(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->isLoaded() && s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->isLoaded()) out.push_back(s.get());
    return out;
}

bool SceneManager::setActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    if (scene == active_) return true;
    Scene* previous = active_;
    // Set before the event, so handlers that ask for activeScene get the new one.
    active_ = scene;
    activeSceneChanged.raise(previous, scene);
    return true;
}

void SceneManager::frame() {
    // Indexed because a scene's frame may load another at once, which appends to scenes_ and would
    // invalidate iterators.
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i]->isLoaded()) scenes_[i]->frame();
}

void SceneManager::complete(PendingLoad& load) {
    auto scene = std::make_unique<Scene>(nameFromPath(load.path), load.path);
    Scene* raw = scene.get();
    // Listed before its builder runs, but not yet loaded, so find does not return it during the
    // build.
    scenes_.push_back(std::move(scene));
    builders_[load.path](*raw);
    load.op->progress = 1;
    load.op->isDone = true;
    bool first = active_ == nullptr;
    // The first scene becomes active before markLoaded, so its onCreate and onStart code can
    // already ask for it; the event follows after those calls.
    if (first) active_ = raw;
    raw->markLoaded();
    if (first) activeSceneChanged.raise(nullptr, raw);
}

void SceneManager::advanceLoads() {
    // Loads advance one at a time, in the order they were asked for. A load whose frames are
    // up completes, and the next one advances in the same call: a scene whose start asks for
    // another (the start-up scene asking for the game's) does not cost a frame per link.
    completedInLastAdvance_ = 0;
    while (!pending_.empty()) {
        PendingLoad& load = pending_.front();
        ++load.frames;
        // With framesPerLoad_ at 3, successive advances report 1/3 and 2/3, and the third
        // completes the load. Loads queued behind this one do not count frames meanwhile.
        if (load.frames < framesPerLoad_) {
            load.op->progress = static_cast<float>(load.frames) / static_cast<float>(framesPerLoad_);
            return;
        }
        // Taken out of the queue first: completing runs scene code that may queue more loads,
        // which would invalidate the reference into pending_.
        PendingLoad done = std::move(load);
        pending_.erase(pending_.begin());
        complete(done);
        ++completedInLastAdvance_;
    }
}

void SceneManager::processUnloads() {
    // Taking the list means unloads requested by the calls below wait for the next round.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    for (auto& u : unloads) {
        Scene* s = find(u.name);
        if (s) {
            s->destroyAll();
            bool wasActive = s == active_;
            // Searched only after destroyAll, whose calls may have changed scenes_.
            auto it = std::find_if(scenes_.begin(), scenes_.end(), [s](auto& p) { return p.get() == s; });
            std::unique_ptr<Scene> dying = std::move(*it);
            scenes_.erase(it);
            if (wasActive) {
                active_ = nullptr;
                // The earliest opened scene still loaded takes over, or none if nothing is left.
                for (auto& other : scenes_)
                    if (other->isLoaded()) {
                        active_ = other.get();
                        break;
                    }
                // The unloaded scene is still alive (not loaded) for the handlers' sake.
                activeSceneChanged.raise(s, active_);
            }
        }
        // Marked done even if the scene was already gone, as when one name was queued twice, so
        // nobody waits forever.
        u.op->progress = 1;
        u.op->isDone = true;
    }
}

// Active scenes are dropped here without raising activeSceneChanged.
void SceneManager::unloadAll() {
    for (auto& s : scenes_) s->destroyAll();
    scenes_.clear();
    pending_.clear();
    active_ = nullptr;
}

}  // namespace eng
