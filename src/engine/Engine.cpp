// The frame loop.
#include "engine/Engine.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBuilder.h"
#include "engine/services/Services.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(Backend& backend) : backend_(backend), ui_(std::make_unique<UISystem>()) {
    currentEngine = this;
    setCurrent(this);
}

Engine::~Engine() {
    tweens_.cancelAll(false);
    scenes_.unloadAll();
    if (currentEngine == this) {
        currentEngine = nullptr;
        setCurrent(nullptr);
    }
}

TextMetrics& Engine::textMetrics() {
    if (!textMetrics_) textMetrics_ = std::make_unique<TextMetrics>(readAsset(TextMetrics::fontAsset).value_or(""));
    return *textMetrics_;
}

Engine& Engine::current() {
    Runtime::require();  // says so when there is none
    return *currentEngine;
}
bool Engine::exists() { return currentEngine != nullptr; }

bool Engine::step() {
    inFrame_ = true;
    FrameInput input;
    double dt = backend_.beginFrame(input);
    time_.advance(dt);
    if (input.quit) quit_ = true;
    if (inputBlocks_ > 0) {
        input.pointer.clear();
        input.back = false;
        input.keys.clear();
        input.pad.clear();
        input.pointerLost = true;
    }
    pointer_.update(input);
    keys_.update(input);
    ui_->update(pointer_);

    scenes_.frame();
    // Platform services deliver their reports (adverts) on the main thread, here.
    if (services_) services_->update(dt);
    tasks_.resumeTimed(time_.time(), time_.frameCount());
    tweens_.update(time_.deltaSeconds());

    if (backend_.wantsDrawList()) {
        buildDrawList();
    } else {
        draw_.clear();
        draw_.screen = backend_.screenSize();
    }
    draw_.loading = scenes_.busy();
    last_ = &backend_.present(draw_);

    tasks_.resumeEndOfFrame(time_.frameCount());
    flushDestroyed();
    scenes_.processUnloads();
    flushDestroyed();
    scenes_.advanceLoads();
    inFrame_ = false;
    return !quit_;
}

void Engine::run(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames && !quit_; ++i) step();
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent, Scene* scene) {
    CloneMap map;
    Scene* target = parent ? parent->scene() : (scene ? scene : original.scene());
    // A template kept outside every scene still needs an owner for its copy.
    if (!target) target = scenes_.activeScene();
    auto copy = original.cloneTree(target, parent, map);
    // References inside the copy point at the copy's own parts.
    std::function<void(GameObject&)> remap = [&](GameObject& g) {
        for (auto& c : g.components()) c->remapRefs(map);
        for (auto& ch : g.children()) remap(*ch);
    };
    remap(*copy);
    GameObject& ref = *copy;
    if (parent)
        parent->adoptChild(std::move(copy));
    else if (target)
        target->adoptRoot(std::move(copy));
    else {
        log_.warning("instantiate: no scene is loaded to hold the copy of '" + original.name() +
                     "'; load a scene first or pass a parent.");
        orphans_.push_back(std::move(copy));
    }
    if (ref.activeInHierarchy() && ref.scene() && ref.scene()->isLoaded()) GameObject::showTree(ref.activeTree());
    return ref;
}

int Engine::addOverlay(std::function<void(DrawList&)> fn) {
    overlays_.push_back({++nextOverlay_, std::move(fn)});
    return nextOverlay_;
}

void Engine::removeOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
                    overlays_.end());
}

void Engine::requestDestroy(GameObject& go) { toDestroy_.push_back(Ref<GameObject>(&go)); }

void Engine::startTask(Component& owner, Task&& task) { tasks_.start(owner, std::move(task)); }

void Engine::stopTasks(Component& owner) { tasks_.stopAll(owner); }

void Engine::flushDestroyed() {
    while (!toDestroy_.empty()) {
        auto batch = std::move(toDestroy_);
        toDestroy_.clear();
        for (auto& r : batch) {
            GameObject* go = r.get();
            if (!go) continue;  // went with an ancestor
            go->callDestroy();
            if (GameObject* p = go->parent())
                p->detachChild(go);
            else if (Scene* s = go->scene())
                s->detachRoot(go);
        }
    }
}

void Engine::collectTree(GameObject& g, DrawBuilder& out) {
    // The walk stops at destroyed objects, so an object's own flag is enough (a root has no
    // ancestors to ask).
    if (!g.activeSelf() || g.destroyRequestedSelf()) return;
    const bool wasCanvas = out.inCanvas;
    const int wasOrder = out.canvasOrder;
    const auto& components = g.components();
    bool scopes = false;
    for (const auto& c : components)
        if (c->scopesDraw()) {
            c->scopeDraw(out);
            scopes = true;
        }
    for (const auto& c : components) c->collectDraw(out);
    const auto& children = g.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!scopes) {
            collectTree(*children[i], out);
            continue;
        }
        const bool inCanvas = out.inCanvas;
        const int order = out.canvasOrder;
        for (const auto& c : components)
            if (c->scopesDraw()) c->scopeChildDraw(*children[i], out);
        collectTree(*children[i], out);
        out.inCanvas = inCanvas;
        out.canvasOrder = order;
    }
    out.inCanvas = wasCanvas;
    out.canvasOrder = wasOrder;
}

void Engine::buildDrawList() {
    draw_.clear();
    draw_.screen = backend_.screenSize();
    if (Camera* cam = Camera::main()) {
        draw_.hasCamera = true;
        Vec3 p = cam->gameObject().transform().position();
        draw_.camera = {{p.x, p.y}, cam->orthographicSize, cam->aspect(), cam->background};
    }
    DrawBuilder out{draw_};
    for (Scene* s : scenes_.loadedScenes())
        for (GameObject* r : s->rootObjects()) collectTree(*r, out);
    for (auto& overlay : overlays_)
        if (overlay.fn) overlay.fn(draw_);
    ui_->focus().draw(draw_);
    sortDrawList();
}

void Engine::sortDrawList() {
    // World before screen, then by order, ties in the order drawn. Items come in long runs of
    // one space and order (a tile map, a particle burst, the controls of one canvas), so the
    // runs are ordered, stably, and the items moved once, run by run, when they need it.
    auto& items = draw_.items;
    runs_.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (!runs_.empty() && runs_.back().space == it.space && runs_.back().order == it.order)
            ++runs_.back().count;
        else
            runs_.push_back({it.space, it.order, i, 1});
    }
    auto before = [](const Run& a, const Run& b) {
        if (a.space != b.space) return a.space == DrawSpace::World;
        return a.order < b.order;
    };
    if (std::is_sorted(runs_.begin(), runs_.end(), before)) return;
    // Runs start at distinct items: with the start as the last key any sort is a stable one.
    std::sort(runs_.begin(), runs_.end(), [&before](const Run& a, const Run& b) {
        if (before(a, b)) return true;
        return !before(b, a) && a.first < b.first;
    });
    sorted_.clear();
    sorted_.reserve(items.size());
    for (const Run& r : runs_)
        for (std::uint32_t i = r.first; i < r.first + r.count; ++i) sorted_.push_back(std::move(items[i]));
    items.swap(sorted_);
}

}  // namespace eng
