// Scene roots, searches and the per-frame walk.
#include "engine/core/Scene.h"

namespace eng {

// Owns the root objects and passes lifecycle and frame calls to their trees. Until markLoaded
// runs, createRoot only stores objects; afterwards it shows each new root at once. Searches follow
// root order and return the first match.
Scene::~Scene() { roots_.clear(); }

GameObject& Scene::createRoot(const std::string& name) {
    auto go = std::make_unique<GameObject>(name, this, nullptr);
    GameObject& ref = *go;
    roots_.push_back(std::move(go));
    if (loaded_) GameObject::showTree(ref.activeTree());
    return ref;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* Scene::findRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

GameObject* Scene::find(const std::string& name) const {
    for (auto& r : roots_) {
        if (r->name() == name) return r.get();
        if (GameObject* d = r->findDescendant(name)) return d;
    }
    return nullptr;
}

// The flag is set before the calls so that a root created by one of them is shown by createRoot.
// The list is gathered before the calls too, so that root is not shown twice.
void Scene::markLoaded() {
    loaded_ = true;
    // Every active object: onCreate and onShow in tree order, then onStart in tree order.
    std::vector<GameObject*> shown;
    for (auto& r : roots_) r->activeTree(shown);
    GameObject::showTree(shown);
}

void Scene::adoptRoot(std::unique_ptr<GameObject> root) {
    root->setSceneRecursive(this);
    roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::detachRoot(GameObject* root) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == root) {
            auto out = std::move(*it);
            roots_.erase(it);
            return out;
        }
    return nullptr;
}

void Scene::frame() {
    // Indexing with a fresh size survives roots being appended during the walk; those run in this
    // same frame.
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->frame();
}

void Scene::destroyAll() {
    // Every root gets its destroy calls before the first one is freed, so these calls can still
    // reach objects in other roots.
    for (auto& r : roots_) r->callDestroy();
    roots_.clear();
    loaded_ = false;
}

}  // namespace eng
