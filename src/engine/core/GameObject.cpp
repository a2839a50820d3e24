// Object tree, activation and the lifecycle walk.
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace eng {

// Records the parent but does not enter the new object in the parent's children_; addChild,
// adoptChild and cloneTree do that themselves.
GameObject::GameObject(std::string name, Scene* scene, GameObject* parent)
    : name_(std::move(name)), transform_(*this), scene_(scene), parent_(parent) {}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it points into.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

// Depth first: a match deep under the first child wins over a direct second child of the same
// name. Inactive objects are found too.
GameObject* GameObject::findDescendant(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name() == name) return c.get();
        if (GameObject* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

namespace {
bool inLoadedScene(const GameObject& go) { return go.scene() && go.scene()->isLoaded(); }
}  // namespace

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    ++treeChanges;
    if (!active) {
        // Who was active is taken before the flag changes; their onHide runs after.
        std::vector<GameObject*> wasActive;
        // activeTree() answers nothing once activeSelf_ is false, so a list taken after the flag
        // change would be empty and no onHide would run.
        if (activeInHierarchy() && inLoadedScene(*this)) wasActive = activeTree();
        activeSelf_ = false;
        hideTree(wasActive);
        return;
    }
    activeSelf_ = true;
    if (activeInHierarchy() && inLoadedScene(*this)) showTree(activeTree());
}

void GameObject::showTree(const std::vector<GameObject*>& objects) {
    // A hook may hide or destroy objects further down the list: each is asked again.
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    for (auto& r : refs)
        if (GameObject* g = r.get(); g && g->activeInHierarchy()) g->callShow();
    for (auto& r : refs)
        if (GameObject* g = r.get(); g && g->activeInHierarchy()) g->callStart();
}

void GameObject::hideTree(const std::vector<GameObject*>& objects) {
    for (GameObject* g : objects) g->callHide();
}

std::vector<GameObject*> GameObject::activeTree() {
    std::vector<GameObject*> out;
    activeTree(out);
    return out;
}

// Parents come before their children, and an inactive object cuts off its whole subtree. Ancestors
// are not looked at, so callers that need an object active in the hierarchy test that first.
void GameObject::activeTree(std::vector<GameObject*>& out) {
    if (!activeSelf_) return;
    out.push_back(this);
    for (auto& c : children_) c->activeTree(out);
}

// Answers whether the object is still active after the hooks; on false the callers stop. If
// onCreate hides the object, created_ stays true and shown_ false, so the next activation goes
// straight to onShow.
bool GameObject::showComponent(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        if (!activeInHierarchy()) return false;
    }
    c.shown_ = true;
    c.onShow();
    return activeInHierarchy();
}

bool GameObject::startComponent(Component& c) {
    c.started_ = true;
    c.onStart();
    return activeInHierarchy();
}

void GameObject::callShow() {
    // Index loop: a hook may add components to its own object.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->shown_ && !showComponent(*components_[i])) return;
}

// A hook in the show pass may hide the object and show it again; that inner showTree starts the
// components itself, and started_ keeps this pass from starting them twice.
void GameObject::callStart() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.started_ && c.shown_ && !startComponent(c)) return;
    }
}

void GameObject::callHide() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->shown_) continue;
        // Cleared before the hook, so that an onHide which leads back here does not run twice.
        // Tasks and whileShown_ handlers go first too, so an event raised from onHide no longer
        // reaches this component's own handlers.
        c->shown_ = false;
        if (Runtime* rt = Runtime::current()) rt->stopTasks(*c);
        c->whileShown_.clear();
        c->onHide();
    }
}

// The subtree goes before this object's own components, so a parent's onDestroy runs after those
// of its children. A component that never had onCreate gets no onDestroy either.
void GameObject::callDestroy() {
    // Index loop: a hook may add children while the subtree goes.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->callDestroy();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->shown_) {
            c->shown_ = false;
            c->onHide();
        }
        if (Runtime* rt = Runtime::current()) rt->stopTasks(*c);
        c->whileShown_.clear();
        if (c->created_) c->onDestroy();
    }
}

void GameObject::frame() {
    // Own flags are enough here: a child is reached through its parent's frame(), which has made
    // the same test and stops as soon as goneQuiet() answers true.
    if (!activeSelf_ || destroyRequested_) return;
    // A hook may hide or destroy this object (or an ancestor): whatever is left of it sits
    // this frame out, so nothing runs after its destruction was asked for. The walk up the
    // tree is needed only when something in the tree changed since the last look.
    std::uint64_t seen = treeChanges;
    // Say treeChanges is 5 and the first component's onFrame calls destroy(): the count becomes 6,
    // destroyed() answers true, and the remaining components and all children are skipped. With
    // the count still at 5 the answer is false without any walk.
    auto goneQuiet = [this, &seen] {
        if (seen == treeChanges) return false;
        seen = treeChanges;
        return !activeInHierarchy() || destroyed();
    };
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->started_ && c->shown_) c->onFrame();
        if (goneQuiet()) return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->frame();
        if (goneQuiet()) return;
    }
}

// destroy() marks only the object it is called on, so a descendant learns of it by walking up.
bool GameObject::destroyed() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g->destroyRequested_) return true;
    return false;
}

// The object stays in the tree with its active flag unchanged; the request is handed to the
// runtime, and a second call does nothing.
void GameObject::destroy() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    ++treeChanges;
    Runtime::require().requestDestroy(*this);
}

GameObject& GameObject::addChild(const std::string& name) {
    auto child = std::make_unique<GameObject>(name, scene_, this);
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // The raw pointer stays good even if a hook attaches more components and components_
    // reallocates, because the vector holds pointers, not the components themselves.
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // A component added to a live, shown object starts living at once.
    if (activeInHierarchy() && inLoadedScene(*this) && showComponent(*raw)) startComponent(*raw);
}

// Ownership passes to the caller, and dropping the answer deletes the subtree. The detached object
// keeps its old scene_ until it is adopted.
std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            auto out = std::move(*it);
            children_.erase(it);
            ++treeChanges;
            out->parent_ = nullptr;
            return out;
        }
    return nullptr;
}

void GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    ++treeChanges;
    child->parent_ = this;
    child->setSceneRecursive(scene_);
    children_.push_back(std::move(child));
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->setSceneRecursive(s);
}

// A null newParent makes the object a root of its scene. The cycle walk starts at newParent
// itself, so an object cannot become its own parent either.
void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_) return;
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) return;  // refusing a cycle
    bool wasActive = activeInHierarchy() && inLoadedScene(*this);
    std::unique_ptr<GameObject> self;
    if (parent_)
        self = parent_->detachChild(this);
    else if (scene_)
        self = scene_->detachRoot(this);
    if (!self) return;
    if (newParent)
        newParent->adoptChild(std::move(self));
    else if (scene_)
        scene_->adoptRoot(std::move(self));
    // Hooks run only when the move changes the state: from one active parent to another none do.
    // Under an inactive parent activeTree() still lists the objects to hide, since it looks
    // downward from this one only.
    bool nowActive = activeInHierarchy() && inLoadedScene(*this);
    if (wasActive && !nowActive)
        hideTree(activeTree());
    else if (!wasActive && nowActive)
        showTree(activeTree());
}

// Fills map with each original and its copy, so that references can be remapped once the tree is
// complete. The copy is not entered in the parent's children_.
std::unique_ptr<GameObject> GameObject::cloneTree(Scene* scene, GameObject* parent, CloneMap& map) const {
    auto copy = std::make_unique<GameObject>(name_, scene, parent);
    map.add(*this, *copy);
    copy->tag_ = tag_;
    // A copy of "Coin" gets the template name "Coin", and a copy of that copy keeps it even if the
    // first copy's own name has changed.
    copy->templateName_ = templateName_.empty() ? name_ : templateName_;
    copy->activeSelf_ = activeSelf_;
    Transform& t = copy->transform_;
    t.localPosition = transform_.localPosition;
    t.localScale = transform_.localScale;
    t.isRect = transform_.isRect;
    t.anchorMin = transform_.anchorMin;
    t.anchorMax = transform_.anchorMax;
    t.pivot = transform_.pivot;
    t.sizeDelta = transform_.sizeDelta;
    for (auto& c : components_) {
        auto cc = c->clone();
        // The owner is set directly instead of through attach(), so no lifecycle hook runs on a
        // half-built copy.
        cc->owner_ = copy.get();
        map.add(*c, *cc);
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : children_) {
        auto cch = ch->cloneTree(scene, copy.get(), map);
        // Only the root of a copy carries the template's name; its parts keep their own.
        cch->templateName_ = ch->templateName_;
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

}  // namespace eng
