// Animator playback: advancing the clip's clock, applying its keys and firing its events.
#include "engine/animation/Animator.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace eng {

void Animator::play() {
    ++session_;
    time_ = 0;
    // Events at 0 do not fire here; they wait for the next advance() that moves the clock.
    passStart_ = true;
    playing_ = clip != nullptr;
    if (clip) apply(*clip, 0);
}

void Animator::stop() {
    ++session_;
    playing_ = false;
}

void Animator::onShow() {
    if (playOnShow) play();
}

void Animator::onFrame() { advance(engine().time().deltaTime()); }

void Animator::advance(float dt) {
    if (!playing_ || !clip) return;
    float remaining = dt * speed;
    if (remaining <= 0) return;
    // An event may swap the clip; this one must outlive the loop that reads its events.
    AnimationClipPtr keep = clip;
    const AnimationClip& c = *keep;
    // A looping clip of zero length would never use up `remaining`, so it is played as one that
    // ends.
    const bool loops = c.loop && c.duration > 0;
    // Each turn goes no further than the clip's end. Looping with duration 1, time_ 0.75 and
    // remaining 0.5, the first turn stops at 1 and leaves 0.25; the second runs from 0 to 0.25.
    while (remaining > 0) {
        float from = time_;
        float end = time_ + remaining;
        if (end < c.duration) {
            time_ = end;
            apply(c, time_);
            fire(c, from, time_);
            return;
        }
        remaining = end - c.duration;
        time_ = c.duration;
        apply(c, time_);
        // The event's play() or stop() has already set the state, which going on would overwrite.
        if (!fire(c, from, time_)) return;
        if (!loops) {
            playing_ = false;
            return;
        }
        time_ = 0;
        passStart_ = true;
    }
}

void Animator::apply(const AnimationClip& c, float t) {
    Transform& tr = gameObject().transform();
    if (!c.scale.empty()) tr.localScale = c.scale.sample(t);
    if (!c.position.empty()) tr.localPosition = c.position.sample(t);
    if (!c.color.empty())
        if (Color* col = animatedColorOf(gameObject())) *col = c.color.sample(t);
}

bool Animator::fire(const AnimationClip& c, float from, float to) {
    const bool withFrom = passStart_;
    // Cleared before any event runs, so a play() inside one can set it again for its new pass.
    passStart_ = false;
    const std::uint64_t session = session_;
    for (const AnimationEvent& e : c.events) {
        if (e.time > to) break;
        // Events at `from` already fired as the end of the previous span, except at a pass's
        // start.
        if (e.time < from || (e.time == from && !withFrom)) continue;
        if (e.action) e.action(gameObject());
        if (session_ != session) return false;
    }
    return true;
}

}  // namespace eng
