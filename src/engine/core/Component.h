// Base of everything attached to a GameObject, with the lifecycle hooks the engine calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class Engine;
struct Task;
struct DrawBuilder;

// Lifecycle, in the order the engine calls it (see GameObject for when):
//   onCreate  once, the first time the object is active in the hierarchy of a loaded scene
//   onShow    each time the object becomes active in the hierarchy (right after onCreate too)
//   onStart   once, after every object shown by the same load or activation has had onCreate
//   onFrame   once per frame while active, after onStart
//   onHide    each time the object stops being active in the hierarchy (also before destroy)
//   onDestroy once, when the object is destroyed at the end of a frame or its scene unloads
// Hooks must not delete objects directly: use GameObject::destroy(), which is deferred.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), scopesDraw_(other.scopesDraw_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool created() const { return created_; }
    bool started() const { return started_; }

    // A copy of this component for a copied object. Refs into the copied hierarchy are fixed
    // up afterwards through remapRefs.
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual void remapRefs(const CloneMap&) {}

    virtual void onCreate() {}
    virtual void onShow() {}
    virtual void onHide() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onDestroy() {}
    // Engine internal: records what this component draws this frame (drawables only).
    virtual void collectDraw(DrawBuilder&) {}
    // Components that change how their object's subtree is drawn (a canvas draws it in screen
    // space at its order; an open drop-down lifts its list above the rest) say so with
    // scopeDraws(); the draw walk calls these two only on them. scopeDraw runs before the
    // object's own items, scopeChildDraw before each child's subtree; what they change of
    // `out` lasts for that subtree.
    bool scopesDraw() const { return scopesDraw_; }
    virtual void scopeDraw(DrawBuilder& out) const { (void)out; }
    virtual void scopeChildDraw(const GameObject& child, DrawBuilder& out) const { (void)child, (void)out; }
    // The colour that tweens and animations change on this object (drawables only).
    virtual Color* animatedColor() { return nullptr; }

    // Starts a frame task owned by this component: it runs at once up to its first wait and is
    // dropped when the object is hidden or destroyed.
    void startTask(Task task);
    // Drops every frame task of this component.
    void stopAllTasks();
    // Adds a handler to `event` for as long as this component stays shown: like a frame task,
    // it is dropped when the object is hidden or destroyed, so it may capture `this`. Call it
    // from onShow (or later while shown); a component that listens for its whole life keeps a
    // Subscription member instead.
    template <class... Args, class F>
    void listenWhileShown(Event<Args...>& event, F&& fn) {
        whileShown_.push_back(event.listen(std::forward<F>(fn)));
    }

protected:
    void scopeDraws() { scopesDraw_ = true; }

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;  // the owner outlives its components
    std::vector<Subscription> whileShown_;
    bool created_ = false;
    bool started_ = false;
    bool shown_ = false;
    bool scopesDraw_ = false;
};

// Gives a component its clone() through its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace eng
