// The engine: owns the frame loop and every engine service, and drives one frame at a time.
//
// One frame, in this order:
//   1. input is sampled (pointer, back key, keys and pads; nothing while the input is blocked) and
//      user-interface clicks are delivered;
//   2. onFrame of every active, started component, scene by scene in load order, tree order;
//   3. frame tasks whose WaitSeconds has ended resume;
//   4. tweens advance and run their completion actions;
//   5. the draw list is built and handed to the backend;
//   6. EndOfFrame waits resume;
//   7. deferred destruction and scene unloads happen;
//   8. scene loads advance; a load that completes runs its objects' onCreate/onShow/onStart.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Keys.h"
#include "engine/input/Pointer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprites.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/Tweens.h"

namespace eng {

class UISystem;
class TextMetrics;
class Services;
struct DrawBuilder;

class Engine final : public Runtime {
public:
    explicit Engine(Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run. Only one exists at a time; asked for when there is none, it
    // throws std::logic_error saying so.
    static Engine& current();
    static bool exists();

    Backend& backend() { return backend_; }
    SceneManager& scenes() { return scenes_; }
    TaskScheduler& tasks() { return tasks_; }
    Tweens& tweens() { return tweens_; }
    Time& time() { return time_; }
    // The game-wide generator: the game's own draws (hands, praise words) and nothing else, so
    // that what it deals depends on the moves alone, not on how many frames the effects ran.
    Random& random() { return random_; }
    // The looks' own generator (particles).
    Random& effectsRandom() { return effectsRandom_; }
    Log& log() { return log_; }
    Pointer& pointer() { return pointer_; }
    // The keys and pad buttons of this frame (none while the input is blocked).
    Keys& keys() { return keys_; }
    UISystem& ui() { return *ui_; }
    Sprites& sprites() { return sprites_; }
    // Text widths in the game's font, read on first use through the asset access.
    TextMetrics& textMetrics();
    // Platform services (preferences, localisation, adverts, ...); set by the application.
    Services* services() { return services_; }
    void setServices(Services* s) { services_ = s; }
    Vec2i screenSize() const { return backend_.screenSize(); }

    // Runs one frame. Answers false once the backend asked to quit.
    bool step();
    void run(std::uint64_t frames);
    bool quitRequested() const { return quit_; }

    // Copies a template under `parent` (nullptr: a new root of `scene`). An active copy in an
    // active place gets its lifecycle calls before this returns.
    GameObject& instantiate(const GameObject& original, GameObject* parent, Scene* scene = nullptr);
    // Text of an asset, or nothing when it is missing.
    std::optional<std::string> readAsset(const std::string& path) { return backend_.readAsset(path); }

    // Extra screen items drawn above the scenes (a service's full-screen card, say); the
    // function appends to the frame's draw list. Answers an id for removeOverlay.
    int addOverlay(std::function<void(DrawList&)> fn);
    void removeOverlay(int id);

    // While any block is held (see InputBlock) the frames see no pointer events and no back
    // key, and a pointer held when the block began is let go without a release.
    void blockInput() { ++inputBlocks_; }
    void unblockInput() {
        if (inputBlocks_ > 0) --inputBlocks_;
    }
    bool inputBlocked() const { return inputBlocks_ > 0; }

    // Less motion, as the player or the system asks: decorations stand still and animations are
    // short. The game sets it from its settings; components read it where they move things.
    bool reducedMotion() const { return reducedMotion_; }
    void setReducedMotion(bool on) { reducedMotion_ = on; }

    // What the object model asks of its runtime.
    void requestDestroy(GameObject& go) override;
    void startTask(Component& owner, Task&& task) override;
    void stopTasks(Component& owner) override;
    void warn(const std::string& message) override { log_.warning(message); }
    const DrawList& lastDrawList() const { return *last_; }
    bool inFrame() const { return inFrame_; }

private:
    void buildDrawList();
    void collectTree(GameObject& g, DrawBuilder& out);
    void sortDrawList();
    void flushDestroyed();

    Backend& backend_;
    SceneManager scenes_;
    TaskScheduler tasks_;
    Tweens tweens_;
    Time time_;
    Random random_;
    Random effectsRandom_;
    Log log_;
    Pointer pointer_;
    Keys keys_;
    Sprites sprites_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<TextMetrics> textMetrics_;
    Services* services_ = nullptr;
    bool reducedMotion_ = false;
    DrawList draw_;
    const DrawList* last_ = &draw_;
    std::vector<DrawItem> sorted_;
    // Consecutive items of one space and order, while the list is sorted.
    struct Run {
        DrawSpace space;
        int order;
        std::uint32_t first;
        std::uint32_t count;
    };
    std::vector<Run> runs_;
    std::vector<Ref<GameObject>> toDestroy_;
    // Copies made while no scene could own them; kept alive so the answered reference holds.
    std::vector<std::unique_ptr<GameObject>> orphans_;
    struct Overlay {
        int id;
        std::function<void(DrawList&)> fn;
    };
    std::vector<Overlay> overlays_;
    int nextOverlay_ = 0;
    int inputBlocks_ = 0;
    bool quit_ = false;
    bool inFrame_ = false;
};

inline Engine& engine() { return Engine::current(); }

}  // namespace eng
