// Particle emission, stepping and drawing; randomness comes from the engine's generator so a
// seed replays the same particles.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawBuilder.h"

namespace eng {

// Starts at the children, so the object's own systems are not visited and callers handle
// themselves first. The lambda receives itself as an argument because it has no name to recurse
// by.
template <class F>
void ParticleSystem::forEachChildSystem(F&& f) {
    auto walk = [&f](auto& self, GameObject& go) -> void {
        for (auto& ch : go.children()) {
            for (auto& c : ch->components())
                if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) f(*ps);
            self(self, *ch);
        }
    };
    walk(walk, gameObject());
}

void ParticleSystem::play(bool withChildren) {
    playSelf();
    // Calls playSelf() rather than play(), which would walk each subtree again from every
    // descendant.
    if (withChildren) forEachChildSystem([](ParticleSystem& ps) { ps.playSelf(); });
}

void ParticleSystem::pause(bool withChildren) {
    pauseSelf();
    if (withChildren) forEachChildSystem([](ParticleSystem& ps) { ps.pauseSelf(); });
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
    stopSelf(clearParticles);
    if (withChildren) forEachChildSystem([clearParticles](ParticleSystem& ps) { ps.stopSelf(clearParticles); });
}

void ParticleSystem::clear(bool withChildren) {
    particles_.clear();
    if (withChildren) forEachChildSystem([](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::playSelf() {
    if (state_ == State::Playing) return;
    // Resuming leaves time_ and rateCarry_ alone, so the pass goes on mid-way and bursts already
    // fired do not repeat.
    if (state_ == State::Paused && !restartOnPlay_) {
        state_ = State::Playing;
        return;
    }
    restart();
}

void ParticleSystem::pauseSelf() {
    // A second pause must leave early: the state would no longer be Stopped, and the line below
    // would clear the flag that asks for a restart.
    if (state_ == State::Paused) return;
    restartOnPlay_ = state_ == State::Stopped;
    state_ = State::Paused;
}

void ParticleSystem::stopSelf(bool clearParticles) {
    state_ = State::Stopped;
    restartOnPlay_ = true;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::restart() {
    state_ = State::Playing;
    restartOnPlay_ = false;
    time_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::onShow() {
    if (playOnShow && state_ == State::Stopped) playSelf();
}

void ParticleSystem::onFrame() { simulate(engine().time().deltaTime()); }

Vec2 ParticleSystem::origin() const {
    Vec3 p = gameObject().transform().position();
    return {p.x, p.y};
}

void ParticleSystem::simulate(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    sinceDrawn_ += dt;

    // Removing in place keeps the storage, so a running system does not allocate.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [this, dt](Particle& p) {
                                        p.age += dt;
                                        if (p.age >= p.lifetime) return true;
                                        p.velocity.y += gravity * dt;
                                        p.position = p.position + p.velocity * dt;
                                        return false;
                                    }),
                     particles_.end());

    if (state_ != State::Playing) return;
    if (duration <= 0) {
        // Nothing to loop over: one pass that is over as soon as it starts.
        emitSpan(0, 0, true);
        stopSelf(false);
        return;
    }
    float remaining = dt;
    while (state_ == State::Playing && remaining > 0) {
        float end = time_ + remaining;
        if (end < duration) {
            emitSpan(time_, end, false);
            time_ = end;
            break;
        }
        emitSpan(time_, duration, true);
        remaining = end - duration;
        if (looping) {
            time_ = 0;
        } else {
            time_ = duration;
            stopSelf(false);
        }
    }
}

void ParticleSystem::emitSpan(float from, float to, bool closedEnd) {
    // Carrying the fraction keeps the rate true at short steps. At 10 per second and steps of
    // 0.016, each adds 0.16; the seventh reaches 1.12, emits one and carries 0.12.
    rateCarry_ += std::max(0.0f, rateOverTime) * (to - from);
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    for (const Burst& b : bursts)
        if (b.time >= from && (b.time < to || (closedEnd && b.time <= to))) n += std::max(0, b.count);
    emit(n);
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    if (particles_.capacity() < maxParticles) particles_.reserve(maxParticles);
    Random& rnd = engine().effectsRandom();
    Vec2 base = simulateInWorld ? origin() : Vec2{};
    constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
    // Particles beyond maxParticles are dropped, not owed: emitSpan() has already taken them off
    // the carry.
    for (int i = 0; i < count && particles_.size() < maxParticles; ++i) {
        // Each particle draws angle, distance, speed and size in this order; changing the order or
        // number of draws changes what a seed replays.
        float angle = (shapeDirection + (rnd.value() - 0.5f) * shapeArc) * kDeg;
        Vec2 dir{std::cos(angle), std::sin(angle)};
        // The square root spreads start points evenly over the disc's area.
        float dist = shapeRadius * std::sqrt(rnd.value());
        float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * rnd.value();
        Particle p;
        p.position = base + dir * dist;
        p.velocity = dir * speed;
        p.lifetime = startLifetime;
        p.size = startSizeMin + (startSizeMax - startSizeMin) * rnd.value();
        particles_.push_back(p);
    }
}

void ParticleSystem::collectDraw(DrawBuilder& out) {
    if (drawStep <= 0 || !drawnOnce_ || sinceDrawn_ >= drawStep || particles_.empty()) {
        drawn_ = particles_;
        drawnOnce_ = true;
        // The steps keep their pace: a late frame does not push the next step back.
        if (drawStep > 0 && sinceDrawn_ >= drawStep) sinceDrawn_ = std::fmod(sinceDrawn_, drawStep);
    }
    if (drawn_.empty()) return;
    Vec2 offset = simulateInWorld ? Vec2{} : origin();
    auto& items = out.list.items;
    items.reserve(items.size() + drawn_.size());
    for (const Particle& p : drawn_) {
        float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        float size = p.size * (1.0f + (sizeOverLifeEnd - 1.0f) * t);
        Vec2 c = p.position + offset;
        DrawItem& item = items.emplace_back();
        item.kind = DrawKind::Particle;
        item.space = DrawSpace::World;
        item.sprite = sprite;
        item.rect = {c.x - size * 0.5f, c.y - size * 0.5f, size, size};
        item.color = Color::lerp(startColor, endColor, t);
        item.order = sortingOrder;
        item.additive = additive;
        item.ambient = ambient;
        item.object = gameObject().name();
    }
}

}  // namespace eng
