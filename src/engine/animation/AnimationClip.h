// An authored animation: keyed local scale, local position and colour over time, plus events.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace eng {

class GameObject;

template <class T>
struct AnimationKey {
    float time = 0;
    T value{};
    // Shapes the stretch from this key to the next one.
    Ease ease = Ease::Linear;
};

// Keys of one value, kept in time order. Before the first key it reads the first value, after
// the last key the last value; an empty track leaves its value alone.
template <class T>
class AnimationTrack {
public:
    // Keys at the same time keep the order they were added in; the later one wins after it.
    void add(float time, T value, Ease ease = Ease::Linear) {
        auto at = keys_.begin();
        while (at != keys_.end() && at->time <= time) ++at;
        keys_.insert(at, AnimationKey<T>{time, value, ease});
    }
    bool empty() const { return keys_.empty(); }
    const std::vector<AnimationKey<T>>& keys() const { return keys_; }

    T sample(float time) const {
        if (time <= keys_.front().time) return keys_.front().value;
        for (std::size_t i = 1; i < keys_.size(); ++i) {
            const auto& a = keys_[i - 1];
            const auto& b = keys_[i];
            if (time < b.time) {
                float span = b.time - a.time;
                float k = span > 0 ? eng::ease(a.ease, (time - a.time) / span) : 1.0f;
                return T::lerp(a.value, b.value, k);
            }
        }
        return keys_.back().value;
    }

private:
    std::vector<AnimationKey<T>> keys_;
};

struct AnimationEvent {
    float time = 0;
    std::function<void(GameObject&)> action;  // called with the animated object
};

// Built once, then shared read-only by every animator that plays it.
struct AnimationClip {
    float duration = 1.0f;
    bool loop = false;
    AnimationTrack<Vec3> scale;          // local scale
    AnimationTrack<Vec3> position;       // local position
    AnimationTrack<Color> color;         // of the object's sprite renderer, image or text
    std::vector<AnimationEvent> events;  // in time order

    // Events at the same time run in the order they were added.
    AnimationClip& addEvent(float time, std::function<void(GameObject&)> action) {
        auto at = events.begin();
        while (at != events.end() && at->time <= time) ++at;
        events.insert(at, AnimationEvent{time, std::move(action)});
        return *this;
    }
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace eng
