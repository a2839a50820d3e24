// A particle emitter component: emits by rate and bursts, moves and ages its particles, draws them.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

// States:
//   playing  emits (by rate and bursts) and simulates its particles; a system that is not
//            looping leaves this state by itself once its duration has run out.
//   paused   neither emits nor simulates; its particles stay where they are and keep drawing.
//   stopped  emits nothing; particles left from before live out their lifetime (unless
//            cleared). isStopped() may be true while particleCount() is still above 0.
//
// play() on a stopped system restarts its duration and bursts; on a paused system it resumes
// where the pause caught it (a system paused while stopped restarts); on a playing one it does
// nothing, so callers may call it every frame. pause() works from playing and from stopped.
class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    struct Burst {
        float time = 0;  // seconds into the duration
        int count = 0;
    };

    // Settings.
    float duration = 1.0f;  // seconds of emission in one pass
    bool looping = true;
    bool playOnShow = true;  // starts playing when the object is shown, unless paused
    float startLifetime = 1.0f;
    float startSpeedMin = 1.0f, startSpeedMax = 1.0f;  // world units per second
    float startSizeMin = 0.1f, startSizeMax = 0.1f;    // world units, width and height
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};    // colour at the end of a particle's life (fades out)
    float sizeOverLifeEnd = 1.0f;  // size multiplier at the end of life, 1 at birth
    float gravity = 0;             // added to the vertical velocity per second; negative falls
    float rateOverTime = 10.0f;    // particles per second while emitting
    std::vector<Burst> bursts;
    float shapeRadius = 0;     // particles start at a random point of this circle
    float shapeDirection = 0;  // degrees, counter-clockwise from +x: centre of the spread
    float shapeArc = 360.0f;   // degrees of spread around shapeDirection
    std::size_t maxParticles = 1000;
    const Sprite* sprite = nullptr;  // null draws plain squares
    int sortingOrder = 0;
    bool additive = false;
    // Particles keep their world position when the object moves; otherwise they follow it.
    bool simulateInWorld = true;
    // A decoration that plays on its own (see DrawItem::ambient): its particles are drawn as
    // they were at the last step of drawStep seconds (0: every frame), so that between steps
    // the screen does not change. They move and age every frame all the same.
    bool ambient = false;
    float drawStep = 0;

    // withChildren applies the same call to the particle systems of every descendant object,
    // depth first, shown or not.
    void play(bool withChildren = true);
    void pause(bool withChildren = true);
    void stop(bool withChildren = true, bool clear = false);
    // Removes every live particle at once, whatever the state.
    void clear(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    std::size_t particleCount() const { return particles_.size(); }
    // Seconds into the current pass of the duration.
    float time() const { return time_; }

    // One step of dt seconds, as onFrame does with the frame time: ages, moves and kills
    // particles, then emits while playing. Does nothing while paused.
    void simulate(float dt);

    // Runs after the object is shown; starts playing when playOnShow asks for it.
    void onShow() override;
    // Runs once per frame while the object is active; must not be called by hand.
    void onFrame() override;
    void collectDraw(DrawBuilder& out) override;

private:
    enum class State { Stopped, Playing, Paused };
    struct Particle {
        Vec2 position;  // world units: in the world, or from the object when not simulateInWorld
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
    };

    template <class F>
    void forEachChildSystem(F&& f);
    void playSelf();
    void pauseSelf();
    void stopSelf(bool clearParticles);
    void restart();
    void emit(int count);
    // Emits what the span [from, to) of the duration asks for; `closedEnd` includes `to`.
    void emitSpan(float from, float to, bool closedEnd);
    Vec2 origin() const;

    State state_ = State::Stopped;
    // Paused from stopped: the next play starts a new pass instead of resuming.
    bool restartOnPlay_ = true;
    float time_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by the rate between steps
    std::vector<Particle> particles_;
    // What a system drawn in steps showed at its last step, and the time since.
    std::vector<Particle> drawn_;
    float sinceDrawn_ = 0;
    bool drawnOnce_ = false;
};

}  // namespace eng
