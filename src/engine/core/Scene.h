// A scene: a named set of root objects, built by a registered builder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

class Scene {
public:
    Scene(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }

    GameObject& createRoot(const std::string& name);
    std::vector<GameObject*> rootObjects() const;
    GameObject* firstRoot() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    GameObject* findRoot(const std::string& name) const;
    // Depth-first search of every object of the scene by name.
    GameObject* find(const std::string& name) const;

    // Engine internals.
    void markLoaded();
    void adoptRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> detachRoot(GameObject* root);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    void frame();
    void destroyAll();

private:
    std::string name_;
    std::string path_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace eng
