// The tween facility: scale, vertical position or colour of one object towards a target over
// a time, with delay, easing, ping-pong legs and a completion action; one-step sequences.
//
//   tweens.scale(go, {1.2f, 1.2f, 1}, 0.7f).ease(Ease::InCubic).pingPong(2).onComplete(fn);
//
// A tween takes its start value when its delay has run out. It follows its target by Ref and
// ends without completing when the target is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace eng {

class Tweens;

// The colour a tween or an animation changes on an object: its sprite renderer's, else its
// image's, else its text's; null when it has none of them.
Color* animatedColorOf(GameObject& go);

// A handle to set the options of a tween just made; options of a finished tween are ignored.
class TweenHandle {
public:
    TweenHandle(Tweens* owner, std::uint64_t id) : owner_(owner), id_(id) {}
    TweenHandle& ease(Ease curve);
    TweenHandle& delay(float seconds);
    // The tween runs `legs` legs, alternating towards the target and back (1 = no loop).
    TweenHandle& pingPong(int legs);
    TweenHandle& onComplete(std::function<void()> action);
    std::uint64_t id() const { return id_; }
    bool running() const;

private:
    Tweens* owner_;
    std::uint64_t id_;
};

class Tweens {
public:
    TweenHandle scale(GameObject& target, Vec3 to, float seconds);
    // Vertical world position (screen pixels for user-interface objects).
    TweenHandle moveY(GameObject& target, float to, float seconds);
    // Horizontal world position, likewise.
    TweenHandle moveX(GameObject& target, float to, float seconds);
    // Colour of the object's sprite renderer, image or text (the first found on the object).
    TweenHandle color(GameObject& target, Color to, float seconds);
    // A sequence of one step: runs `action` at the next step of the facility.
    TweenHandle sequenceAction(std::function<void()> action);

    // Cancels the tweens of one object without running their completion actions.
    void cancel(const GameObject& target);
    // Cancels every tween; with runCompletions, each cancelled tween's action runs.
    void cancelAll(bool runCompletions = false);
    bool isTweening(const GameObject& target) const;
    std::size_t count() const { return tweens_.size(); }

    // Engine internal: advance all tweens by dt seconds. A tween made earlier in the same frame
    // (from onFrame, say) gets none of that frame's time: it has not lived through it.
    void update(double dt);

private:
    friend class TweenHandle;
    enum class Kind { Scale, MoveX, MoveY, Color, Action };
    struct Tween {
        std::uint64_t id;
        Kind kind;
        Ref<GameObject> target;
        Vec3 fromV, toV;  // scale, or the x or y position in x
        Color fromC, toC;
        float duration;
        float delay = 0;
        double elapsed = 0;
        std::uint64_t heldFrame = 0;  // made in this frame before the step: no time yet
        Ease curve = Ease::Linear;
        int legs = 1;
        bool begun = false;
        std::function<void()> action;
    };
    Tween* findTween(std::uint64_t id);
    const Tween* findTween(std::uint64_t id) const;
    TweenHandle add(Tween t);
    bool capture(Tween& t);
    void apply(Tween& t, float progress);

    std::vector<Tween> tweens_;
    std::uint64_t nextId_ = 0;
    std::uint64_t steppedFrame_ = 0;
};

}  // namespace eng
