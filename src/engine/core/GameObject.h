// A node of a scene: name, tag, active flag, transform, ordered children and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

// Activation: setActive(true) on an object that becomes active in the hierarchy of a loaded
// scene calls onCreate (first time) and onShow on every component of every object that
// becomes active, in tree order, then onStart (first time) on the same objects in tree order,
// all before setActive returns. setActive(false) calls onHide on the objects that stop being
// active. Objects of a scene that is still loading get their calls when the load completes.
class GameObject : public Object {
public:
    GameObject(std::string name, Scene* scene, GameObject* parent);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    // The name of the template this object was copied from; empty for an original.
    const std::string& templateName() const { return templateName_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    GameObject* findChild(const std::string& name) const;
    // Depth-first search of the descendants (not this object) by name.
    GameObject* findDescendant(const std::string& name) const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // True once this object or one of its ancestors was asked to be destroyed.
    bool destroyed() const;
    // Asked of this object alone: for walks down a tree whose top was checked already.
    bool destroyRequestedSelf() const { return destroyRequested_; }
    // Destroys the object and its subtree at the end of the current frame.
    void destroy();

    GameObject& addChild(const std::string& name);
    // Moves this object under another parent (nullptr: a root of its scene), keeping local values.
    void setParent(GameObject* newParent);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deep copy: children, components (cloned), names, tags, active flags and transforms.
    // The copy is not yet in any hierarchy; Engine::instantiate places it.
    std::unique_ptr<GameObject> cloneTree(Scene* scene, GameObject* parent, CloneMap& map) const;

private:
    friend class Scene;
    friend class Engine;

    void attach(std::unique_ptr<Component> c);
    // The two walks of the lifecycle, over objects found by activeTree. showTree: onCreate and
    // onShow for each object still active, in order, then onStart for the same objects.
    // hideTree: onHide for each (their active flags were taken before the change).
    static void showTree(const std::vector<GameObject*>& objects);
    static void hideTree(const std::vector<GameObject*>& objects);
    // This object and its descendants, depth first, as far as they are active themselves.
    void activeTree(std::vector<GameObject*>& out);
    std::vector<GameObject*> activeTree();
    // One component's first calls; answer false once the object stopped being active.
    bool showComponent(Component& c);
    bool startComponent(Component& c);
    void callShow();
    void callStart();
    void callHide();
    void callDestroy();
    void frame();
    std::unique_ptr<GameObject> detachChild(GameObject* child);
    void setSceneRecursive(Scene* s);
    void adoptChild(std::unique_ptr<GameObject> child);

    // Counts changes that can take an object out of the running tree (hide, destroy, move).
    static inline std::uint64_t treeChanges = 0;
    std::string name_;
    std::string tag_;
    std::string templateName_;
    Transform transform_;
    Scene* scene_;
    GameObject* parent_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
