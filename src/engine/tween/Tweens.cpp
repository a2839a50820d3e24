// Tween stepping. Each tween looks its target up by Ref at every step and ends quietly when
// the target is gone.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/Engine.h"

namespace eng {

// Animates a game object's scale, height or colour over time, and runs queued actions. A handle
// holds only an id and looks its tween up on each call, so it outlives moves within the list, and
// its setters do nothing once the tween has ended. The factory methods record just the end value;
// update reads the start value when the delay is over, writes the eased value at each step, then
// removes finished tweens and runs their completion actions.
TweenHandle& TweenHandle::ease(Ease curve) {
    if (auto* t = owner_->findTween(id_)) t->curve = curve;
    return *this;
}
TweenHandle& TweenHandle::delay(float seconds) {
    if (auto* t = owner_->findTween(id_)) t->delay = seconds < 0 ? 0 : seconds;
    return *this;
}
TweenHandle& TweenHandle::pingPong(int legs) {
    if (auto* t = owner_->findTween(id_)) t->legs = legs < 1 ? 1 : legs;
    return *this;
}
TweenHandle& TweenHandle::onComplete(std::function<void()> action) {
    if (auto* t = owner_->findTween(id_)) t->action = std::move(action);
    return *this;
}
bool TweenHandle::running() const { return owner_->findTween(id_) != nullptr; }

// The pointer holds only until tweens_ next changes, since adding or erasing can move the
// elements.
Tweens::Tween* Tweens::findTween(std::uint64_t id) {
    for (auto& t : tweens_)
        if (t.id == id) return &t;
    return nullptr;
}
const Tweens::Tween* Tweens::findTween(std::uint64_t id) const {
    for (auto& t : tweens_)
        if (t.id == id) return &t;
    return nullptr;
}

namespace {
// The frame being run, or 0 between frames (and without an engine, when stepped by hand).
std::uint64_t currentFrame() { return Engine::exists() && engine().inFrame() ? engine().time().frameCount() : 0; }
}  // namespace

TweenHandle Tweens::add(Tween t) {
    t.id = ++nextId_;
    std::uint64_t frame = currentFrame();
    // A tween added before this frame's step gets no time in that step: one made in frame 10 first
    // advances in frame 11. If the step has already run, no hold is needed.
    if (frame != 0 && frame != steppedFrame_) t.heldFrame = frame;
    tweens_.push_back(std::move(t));
    return {this, nextId_};
}

TweenHandle Tweens::scale(GameObject& target, Vec3 to, float seconds) {
    Tween t{};
    t.kind = Kind::Scale;
    t.target = Ref<GameObject>(&target);
    t.toV = to;
    t.duration = seconds;
    return add(std::move(t));
}

TweenHandle Tweens::moveY(GameObject& target, float to, float seconds) {
    Tween t{};
    t.kind = Kind::MoveY;
    t.target = Ref<GameObject>(&target);
    // The height travels in the x component; capture and apply read it from there.
    t.toV = {to, 0, 0};
    t.duration = seconds;
    return add(std::move(t));
}

TweenHandle Tweens::moveX(GameObject& target, float to, float seconds) {
    Tween t{};
    t.kind = Kind::MoveX;
    t.target = Ref<GameObject>(&target);
    t.toV = {to, 0, 0};
    t.duration = seconds;
    return add(std::move(t));
}

TweenHandle Tweens::color(GameObject& target, Color to, float seconds) {
    Tween t{};
    t.kind = Kind::Color;
    t.target = Ref<GameObject>(&target);
    t.toC = to;
    t.duration = seconds;
    return add(std::move(t));
}

TweenHandle Tweens::sequenceAction(std::function<void()> action) {
    Tween t{};
    t.kind = Kind::Action;
    t.duration = 0;
    t.action = std::move(action);
    return add(std::move(t));
}

// Drops the target's tweens without running their completions; sequence actions stay queued.
void Tweens::cancel(const GameObject& target) {
    Handle h = target.handle();
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [h](const Tween& t) { return t.kind != Kind::Action && t.target.handle() == h; }),
                  tweens_.end());
}

void Tweens::cancelAll(bool runCompletions) {
    // The list is moved out first, so a completion that adds tweens does not alter the list being
    // walked.
    auto old = std::move(tweens_);
    tweens_.clear();
    if (!runCompletions) return;
    // A tween whose target is gone ends without completing, here as in a step.
    for (auto& t : old)
        if (t.action && (t.kind == Kind::Action || t.target)) t.action();
}

bool Tweens::isTweening(const GameObject& target) const {
    Handle h = target.handle();
    return std::any_of(tweens_.begin(), tweens_.end(), [h](const Tween& t) { return t.target.handle() == h; });
}

Color* animatedColorOf(GameObject& go) {
    for (const auto& c : go.components())
        if (Color* col = c->animatedColor()) return col;
    return nullptr;
}

bool Tweens::capture(Tween& t) {
    GameObject* go = t.target.get();
    if (!go) return false;
    switch (t.kind) {
        case Kind::Scale: t.fromV = go->transform().localScale; break;
        case Kind::MoveX: t.fromV = {go->transform().position().x, 0, 0}; break;
        case Kind::MoveY: t.fromV = {go->transform().position().y, 0, 0}; break;
        case Kind::Color:
            if (Color* c = animatedColorOf(*go)) t.fromC = *c;
            break;
        case Kind::Action: break;
    }
    return true;
}

void Tweens::apply(Tween& t, float k) {
    GameObject* go = t.target.get();
    if (!go) return;
    switch (t.kind) {
        case Kind::Scale: go->transform().localScale = Vec3::lerp(t.fromV, t.toV, k); break;
        case Kind::MoveX:
        case Kind::MoveY: {
            Vec3 p = go->transform().position();
            (t.kind == Kind::MoveX ? p.x : p.y) = t.fromV.x + (t.toV.x - t.fromV.x) * k;
            go->transform().setPosition(p);
            break;
        }
        case Kind::Color:
            if (Color* c = animatedColorOf(*go)) *c = Color::lerp(t.fromC, t.toC, k);
            break;
        case Kind::Action: break;
    }
}

void Tweens::update(double dt) {
    const std::uint64_t frame = currentFrame();
    // Set before any completion runs, so that tweens added by those actions are not held back in
    // this frame.
    steppedFrame_ = frame;
    // Tweens added by completion actions join in the next step.
    const std::size_t n = tweens_.size();
    // Ids rather than positions, because completion actions may add or cancel tweens and shift the
    // list.
    std::vector<std::uint64_t> finished;
    for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
        std::uint64_t id = tweens_[i].id;
        Tween* t = &tweens_[i];
        // An action waits for neither delay nor duration: it runs at the end of the first step
        // that sees it.
        if (t->kind == Kind::Action) {
            finished.push_back(id);
            continue;
        }
        if (!t->target) {
            t->action = nullptr;  // the target is gone: end without completing
            finished.push_back(id);
            continue;
        }
        if (frame == 0 || t->heldFrame != frame) t->elapsed += dt;
        if (t->elapsed < t->delay) continue;
        // Captured once, after the delay, so the tween starts from wherever the target is by then.
        if (!t->begun) {
            t->begun = capture(*t);
        }
        double run = t->elapsed - t->delay;
        double total = static_cast<double>(t->duration) * t->legs;
        // The small tolerance absorbs rounding in the summed frame times. A duration of zero ends
        // here too, before the divisions below.
        if (t->duration <= 0 || run >= total - 1e-6) {
            // An odd number of legs ends on the target value, an even number back at the start.
            apply(*t, (t->legs % 2 == 1) ? 1.0f : 0.0f);
            finished.push_back(id);
            continue;
        }
        // With duration 0.5 and two legs, a run of 0.6 is leg 1 with fraction 0.2, so the curve is
        // read at 0.8.
        int leg = static_cast<int>(run / t->duration);
        auto frac = static_cast<float>((run - leg * static_cast<double>(t->duration)) / t->duration);
        // A return leg runs the same curve backwards in time.
        float k = (leg % 2 == 0) ? ease(t->curve, frac) : ease(t->curve, 1.0f - frac);
        apply(*t, k);
    }
    for (std::uint64_t id : finished) {
        auto it = std::find_if(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
        if (it == tweens_.end()) continue;  // cancelled by an earlier completion action
        // Taken out and erased before the call, since the action may change tweens_ and invalidate
        // the iterator. The tween thus no longer counts as running inside its own completion.
        auto action = std::move(it->action);
        tweens_.erase(it);
        if (action) action();
    }
}

}  // namespace eng
