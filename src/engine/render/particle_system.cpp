/*
 * Simulates particles on the CPU and keeps the live ones in one vector. Enabling a system
 * registers it and marks a pending start, which the first Update turns into Play if the settings
 * ask for it. Each Simulate step ages and moves existing particles, then spends the remaining time
 * on the start delay, the steady rate and the bursts, all of which spawn through EmitOne. Random
 * draws come from one stream per play, so the order of the draws is part of the result. Colour and
 * size over lifetime are worked out on request and are not stored in the particle.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_registry.hpp"

namespace engine {

namespace {

// Keys must be in ascending time order, since the first key at or after `_t` ends the search.
// Outside the keys the end values hold. With keys at 0.2 and 0.6, `_t` = 0.3 blends a quarter of
// the way.
Color LerpKeys(const std::vector<GradientColorKey>& _keys, float _t) {
    if (_keys.empty()) return Color::White();
    if (_t <= _keys.front().time) return _keys.front().color;
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        if (_t <= _keys[i].time) {
            const float span = _keys[i].time - _keys[i - 1].time;
            return Color::Lerp(_keys[i - 1].color, _keys[i].color, span > 0.f ? (_t - _keys[i - 1].time) / span : 1.f);
        }
    }
    return _keys.back().color;
}

float LerpAlpha(const std::vector<GradientAlphaKey>& _keys, float _t) {
    if (_keys.empty()) return 1.f;
    if (_t <= _keys.front().time) return _keys.front().alpha;
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        if (_t <= _keys[i].time) {
            const float span = _keys[i].time - _keys[i - 1].time;
            const float f = span > 0.f ? (_t - _keys[i - 1].time) / span : 1.f;
            return _keys[i - 1].alpha + (_keys[i].alpha - _keys[i - 1].alpha) * f;
        }
    }
    return _keys.back().alpha;
}

float LerpCurve(const std::vector<CurveKey>& _keys, float _t) {
    if (_keys.empty()) return 1.f;
    if (_t <= _keys.front().time) return _keys.front().value;
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        if (_t <= _keys[i].time) {
            const float span = _keys[i].time - _keys[i - 1].time;
            const float f = span > 0.f ? (_t - _keys[i - 1].time) / span : 1.f;
            return _keys[i - 1].value + (_keys[i].value - _keys[i - 1].value) * f;
        }
    }
    return _keys.back().value;
}

}  // namespace

Color ParticleGradient::Evaluate(float _t) const {
    Color c = LerpKeys(colorKeys, _t);
    // The alpha keys replace whatever alpha the colour keys carried.
    c.a = LerpAlpha(alphaKeys, _t);
    return c;
}

ParticleSystem::ParticleSystem() = default;
// The registry was given this object's address, so the entry has to go before the object does.
ParticleSystem::~ParticleSystem() { RenderRegistry::Get().particles.Remove(m_liveSlot); }

void ParticleSystem::OnEnable() {
    RenderRegistry::Get().particles.Add(this, m_liveSlot);
    // Play is not called here; Update does it, and an explicit Play or Stop before then cancels
    // the pending start.
    m_awakePending = true;
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Get().particles.Remove(m_liveSlot);
    // A switched-off effect starts clean when it is switched on again (pooled effects rely on this).
    Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

namespace {
// Walks the systems on active descendants without building a list: effects ask every frame whether they still live.
template <class F>
void VisitChildSystems(const Transform& _t, F&& _visit) {
    // An inactive child hides its whole subtree. The walk reaches every depth by itself, so
    // callbacks pass false for children; passing true would visit deeper systems repeatedly.
    for (std::size_t i = 0; i < _t.childCount(); ++i) {
        Entity& e = _t.GetChild(i).entity();
        if (!e.activeInHierarchy()) continue;
        for (const auto& c : e.components())
            if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && p->Object::IsAlive()) _visit(*p);
        VisitChildSystems(e.transform(), _visit);
    }
}
}  // namespace

float ParticleSystem::Random01() {
    if (!m_rngSeeded) {
        // Seeded at first use, so a seed set after Play still counts; each play gets its own stream.
        m_rng = (std::uint64_t(m_RandomSeed) << 32) ^ (0x5851f42d4c957f2dull * m_plays);
        m_rngSeeded = true;
    }
    // splitmix64: small, fast and identical on every platform.
    std::uint64_t z = (m_rng += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// A constant draws nothing from the stream, so switching a setting to random shifts the later
// draws.
float ParticleSystem::Sample(const MinMaxFloat& _v) { return _v.random ? _v.min + (_v.max - _v.min) * Random01() : _v.min; }

// Resets the emission clock but keeps live particles, so a system stopped without clearing can
// start again while its old particles fade out.
void ParticleSystem::Restart() {
    m_time = 0.f;
    m_delayLeft = std::max(0.f, m_StartDelay);
    m_emitAccumulator = 0.f;
    m_burstFired.assign(m_Bursts.size(), 0);
    m_rngSeeded = false;
    ++m_plays;
}

void ParticleSystem::Play(bool _withChildren) {
    m_awakePending = false;
    if (!m_playing) {
        Restart();
        m_playing = true;
    }
    m_emitting = true;
    if (_withChildren) VisitChildSystems(transform(), [](ParticleSystem& _c) { _c.Play(false); });
}

// Clearing m_playing makes the next Play begin from time 0. Particles left alive still age and
// move, because Update runs Simulate regardless of this flag.
void ParticleSystem::Stop(bool _withChildren, ParticleStopBehavior _behavior) {
    m_awakePending = false;
    m_playing = false;
    m_emitting = false;
    if (_behavior == ParticleStopBehavior::StopEmittingAndClear) m_particles.clear();
    if (_withChildren) VisitChildSystems(transform(), [&](ParticleSystem& _c) { _c.Stop(false, _behavior); });
}

void ParticleSystem::Clear(bool _withChildren) {
    m_particles.clear();
    if (_withChildren) VisitChildSystems(transform(), [](ParticleSystem& _c) { _c.Clear(false); });
}

bool ParticleSystem::IsAlive(bool _withChildren) const {
    if (!m_particles.empty() || isEmitting()) return true;
    bool alive = false;
    if (_withChildren) VisitChildSystems(transform(), [&](ParticleSystem& _c) { alive = alive || _c.IsAlive(false); });
    return alive;
}

void ParticleSystem::Emit(int _count) {
    for (int i = 0; i < _count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Spawns over the limit are dropped, not queued, and use no random numbers. A negative limit
    // also ends here, before the cast to an unsigned size below.
    if (static_cast<int>(m_particles.size()) >= std::max(0, m_MaxParticles)) return;
    // One allocation for the system's life instead of growth steps during play.
    if (m_particles.capacity() < static_cast<std::size_t>(m_MaxParticles)) m_particles.reserve(static_cast<std::size_t>(m_MaxParticles));
    Particle p;
    glm::vec3 pos(0.f), dir(0.f, 1.f, 0.f);
    switch (m_Shape) {
        case ParticleShape::Cone: {
            const float half = glm::radians(std::clamp(m_ShapeAngle, 0.f, 90.f));
            // Spreads evenly to both sides of +y: with a 25 degree half-angle, a draw of 0.75
            // tilts the direction by 12.5 degrees.
            const float a = (Random01() * 2.f - 1.f) * half;
            const float r = (Random01() * 2.f - 1.f) * m_ShapeRadius;
            pos = {r, 0.f, 0.f};
            dir = {std::sin(a), std::cos(a), 0.f};
            break;
        }
        case ParticleShape::Circle: {
            const float a = Random01() * 6.2831853f;
            // The square root spreads particles evenly over the area; a plain draw would crowd the
            // centre. A draw of 0.25 lands at half the radius.
            const float r = std::sqrt(Random01()) * m_ShapeRadius;
            dir = {std::cos(a), std::sin(a), 0.f};
            pos = dir * r;
            break;
        }
        case ParticleShape::Box:
            // Braces evaluate left to right, so x takes its draw before y and the stream stays
            // repeatable.
            pos = {(Random01() - 0.5f) * m_ShapeBox.x, (Random01() - 0.5f) * m_ShapeBox.y, 0.f};
            break;
        case ParticleShape::None:
            break;
    }
    // The floor keeps lifetime above zero, since age is later divided by it.
    p.lifetime = std::max(1e-4f, Sample(m_StartLifetime));
    const float speed = Sample(m_StartSpeed);
    p.size = Sample(m_StartSize);
    p.rotation = Sample(m_StartRotation);
    p.color = m_StartColor.random ? Color::Lerp(m_StartColor.min, m_StartColor.max, Random01()) : m_StartColor.min;
    p.velocity = dir * speed;
    p.position = pos;
    if (m_SimulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        // Velocity is rotated but not scaled, so a scaled entity changes where particles spawn and
        // not how fast they fly.
        p.velocity = t.rotation() * p.velocity;
    }
    m_particles.push_back(p);
}

void ParticleSystem::Simulate(float _dt) {
    if (_dt <= 0.f) return;
    // Age and move first, so a particle born this step starts at its spawn point.
    const glm::vec3 gravity(0.f, kGravity * m_GravityModifier, 0.f);
    glm::vec3 g = gravity;
    // Local particles turn with the entity, so gravity is turned the opposite way first and still
    // pulls along world down.
    if (m_SimulationSpace == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * gravity;
    std::size_t w = 0;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        Particle p = m_particles[i];
        p.age += _dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * _dt;
        p.position += p.velocity * _dt;
        // Survivors are packed towards the front in their old order; `w` never passes `i`, so no
        // unread particle is overwritten.
        m_particles[w++] = p;
    }
    m_particles.resize(w);

    if (!m_emitting) return;
    float dt = _dt;
    if (m_delayLeft > 0.f) {
        // Just the part of the step left after the delay emits: 0.3 s of delay in a 0.5 s step
        // leaves 0.2 s.
        const float used = std::min(m_delayLeft, dt);
        m_delayLeft -= used;
        dt -= used;
        if (dt <= 0.f) return;
    }
    // Bursts may be edited after Play; keep one fired-count per burst.
    if (m_burstFired.size() != m_Bursts.size()) m_burstFired.resize(m_Bursts.size(), 0);
    // A zero duration would make steps of zero length and a looping system would never leave the
    // loop below.
    const float duration = std::max(1e-3f, m_Duration);
    while (dt > 0.f && m_emitting) {
        // Stop at the cycle's end, so a long frame that crosses it runs the rest as part of the
        // next cycle.
        const float step = std::min(dt, duration - m_time);
        const float to = m_time + step;
        m_emitAccumulator += std::max(0.f, m_RateOverTime) * step;
        const int n = static_cast<int>(m_emitAccumulator);
        // The fraction carries over: at 10 per second and 0.016 s steps, the seventh step reaches
        // 1.12, emits one and keeps 0.12. It also survives a loop restart.
        m_emitAccumulator -= static_cast<float>(n);
        Emit(n);
        for (std::size_t b = 0; b < m_Bursts.size(); ++b) {
            const ParticleBurst& burst = m_Bursts[b];
            const int cycles = std::max(1, burst.cycles);
            while (m_burstFired[b] < cycles) {
                const float at = burst.time + static_cast<float>(m_burstFired[b]) * std::max(0.f, burst.interval);
                // The end of the step is exclusive, so a burst due exactly then waits for the next
                // step, and one due at or after the duration does not fire. Counting fired cycles
                // lets a long step catch up: time 1, interval 0.5 and 3 cycles are due at 1, 1.5
                // and 2.
                if (at >= to) break;
                Emit(burst.count);
                ++m_burstFired[b];
            }
        }
        m_time = to;
        dt -= step;
        if (m_time >= duration) {
            if (m_Looping) {
                m_time = 0.f;
                // Bursts repeat in each loop, whereas the start delay is not applied again.
                m_burstFired.assign(m_Bursts.size(), 0);
            } else {
                m_emitting = false;
            }
        }
    }
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::Update() {
    if (m_awakePending) {
        // The pending mark goes even when play-on-awake is off, so turning that setting on later
        // has no effect until the next enable.
        m_awakePending = false;
        if (m_PlayOnAwake) Play(false);
    }
    Simulate(Time::deltaTime());
    // Simulate returns early once emission has ended, so the death of the last particle is noticed
    // here.
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

Color ParticleSystem::ParticleColor(const Particle& _p) const {
    if (!m_ColorOverLifetimeEnabled) return _p.color;
    // Age becomes a 0 to 1 fraction for the gradient: 1.25 s of a 5 s life reads it at 0.25. The
    // result tints the start colour, so white keys leave it unchanged.
    const Color k = m_ColorOverLifetime.Evaluate(std::clamp(_p.age / _p.lifetime, 0.f, 1.f));
    return {_p.color.r * k.r, _p.color.g * k.g, _p.color.b * k.b, _p.color.a * k.a};
}

float ParticleSystem::ParticleSize(const Particle& _p) const {
    if (!m_SizeOverLifetimeEnabled) return _p.size;
    // The curve is a multiplier on the start size, and an empty curve gives 1.
    return _p.size * LerpCurve(m_SizeOverLifetime, std::clamp(_p.age / _p.lifetime, 0.f, 1.f));
}

}  // namespace engine
