#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/material.hpp"

namespace engine {

/// A value that is a constant or random between two. Scene data: 2.5 or [1, 3].
struct MinMaxFloat {
    float min = 0.f;
    float max = 0.f;
    bool random = false;
};

/// A colour that is a constant or random between two. Scene data: a colour or {"min": c, "max": c}.
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    bool random = false;
};

/// Emits `count` particles at `time` seconds into each cycle, `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0.f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

struct GradientColorKey {
    float time = 0.f;
    Color color = Color::White();
};
struct GradientAlphaKey {
    float time = 0.f;
    float alpha = 1.f;
};
/// Colour and alpha keys over normalised lifetime, interpolated linearly; no keys reads white / opaque.
struct ParticleGradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    /// Colour at normalised age `_t`.
    Color Evaluate(float _t) const;
};

struct CurveKey {
    float time = 0.f;
    float value = 1.f;
};

enum class ParticleShape { None = 0, Cone = 1, Circle = 2, Box = 3 };
enum class SimulationSpace { Local = 0, World = 1 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

/// CPU particle system, simulated from game time in its Update with its own seeded random stream, so
/// lockstep runs repeat exactly. Child systems (particle systems on child entities) play, stop and
/// report alive together with it. Shapes emit along local +y (cone, box) or outwards (circle).
class ParticleSystem : public Behaviour {
public:
    /// One live particle.
    struct Particle {
        glm::vec3 position{0.f};
        glm::vec3 velocity{0.f};
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
        float rotation = 0.f;  // degrees
        Color color = Color::White();
    };

    /// A looping cone emitter (10 per second, 5 s lifetime) that plays on awake, as new systems usually start.
    ParticleSystem();
    ~ParticleSystem() override;

    /// Starts emitting (from time 0 when stopped); a playing system is left as it is.
    void Play(bool _withChildren = true);
    /// Stops emitting; with StopEmittingAndClear the live particles go too.
    void Stop(bool _withChildren = true, ParticleStopBehavior _behavior = ParticleStopBehavior::StopEmitting);
    /// Removes every live particle; emission state is untouched.
    void Clear(bool _withChildren = true);
    /// Emits `_count` particles now, whatever the emission settings.
    void Emit(int _count);
    /// Still has particles or will make more (playing, within its duration or looping). The flag is
    /// required: IsAlive() without it is the object's own life (Object::IsAlive), which entity look-ups use.
    bool IsAlive(bool _withChildren) const;
    using Object::IsAlive;
    /// Playing: started and not stopped (play-on-awake counts from enabling).
    bool isPlaying() const { return m_playing || AwakePlayPending(); }
    /// Still making particles.
    bool isEmitting() const { return m_emitting || AwakePlayPending(); }
    /// Not playing and no particle left.
    bool isStopped() const { return !isPlaying() && m_particles.empty(); }
    /// Seconds into the current cycle.
    float time() const { return m_time; }
    /// Live particles (positions in world space or in the entity's space, per m_SimulationSpace).
    std::size_t particleCount() const { return m_particles.size(); }
    const std::vector<Particle>& particles() const { return m_particles; }
    /// A live particle's drawn colour and size, with the over-lifetime modules applied.
    Color ParticleColor(const Particle& _p) const;
    float ParticleSize(const Particle& _p) const;
    /// Scene-data operations: Play, Stop (emitting) and Clear with the child systems.
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    void ClearAll() { Clear(true); }
    /// Advances by `_dt` seconds (Update does this with game time); children are not advanced.
    void Simulate(float _dt);
    /// Whether a UI canvas draws this system (UiParticles); cameras then leave it out.
    bool drawnByCanvas() const { return m_drawnByCanvas; }
    void SetDrawnByCanvas(bool _on) { m_drawnByCanvas = _on; }

    /// Scene-data settings (fields named as in scene files).
    float m_Duration = 5.f;
    bool m_Looping = true;
    bool m_PlayOnAwake = true;
    float m_StartDelay = 0.f;
    MinMaxFloat m_StartLifetime{5.f, 5.f, false};
    MinMaxFloat m_StartSpeed{5.f, 5.f, false};
    MinMaxFloat m_StartSize{1.f, 1.f, false};
    MinMaxFloat m_StartRotation{0.f, 0.f, false};
    MinMaxColor m_StartColor;
    float m_GravityModifier = 0.f;
    SimulationSpace m_SimulationSpace = SimulationSpace::Local;
    int m_MaxParticles = 1000;
    std::uint32_t m_RandomSeed = 1;
    float m_RateOverTime = 10.f;
    std::vector<ParticleBurst> m_Bursts;
    ParticleShape m_Shape = ParticleShape::Cone;
    float m_ShapeAngle = 25.f;  // cone half-angle, degrees
    float m_ShapeRadius = 1.f;
    glm::vec3 m_ShapeBox{1.f, 1.f, 0.f};
    bool m_ColorOverLifetimeEnabled = false;
    ParticleGradient m_ColorOverLifetime;
    bool m_SizeOverLifetimeEnabled = false;
    std::vector<CurveKey> m_SizeOverLifetime;
    Material m_Material{"shaders/particle"};
    int m_SortingLayer = 0;
    int m_SortingOrder = 0;

    /// Gravity in world units per second squared that the modifier scales.
    static constexpr float kGravity = -9.81f;

    /// Advances the system by the frame's game time.
    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitOne();
    float Random01();
    float Sample(const MinMaxFloat& _v);
    void Restart();
    bool m_drawnByCanvas = false;
    bool AwakePlayPending() const { return m_awakePending && m_PlayOnAwake; }

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    float m_time = 0.f;
    float m_delayLeft = 0.f;
    float m_emitAccumulator = 0.f;
    std::uint64_t m_rng = 0;
    std::uint32_t m_plays = 0;
    bool m_rngSeeded = false;
    // Play-on-awake waits for the first update, so settings made right after AddComponent apply.
    bool m_awakePending = false;
    std::vector<int> m_burstFired;  // cycles already fired per burst in this loop
    std::ptrdiff_t m_liveSlot = -1;
};

/// 2.5 reads as a constant, [1, 3] as random between the two.
template <>
struct FieldCodec<MinMaxFloat> {
    static bool Read(const nlohmann::json& _j, MinMaxFloat& _v, ReadContext& _ctx);
    static nlohmann::json Write(const MinMaxFloat& _v, WriteContext& _ctx);
    static void Remap(MinMaxFloat&, const RemapContext&) {}
};

/// A colour reads as a constant, {"min": c, "max": c} as random between the two.
template <>
struct FieldCodec<MinMaxColor> {
    static bool Read(const nlohmann::json& _j, MinMaxColor& _v, ReadContext& _ctx);
    static nlohmann::json Write(const MinMaxColor& _v, WriteContext& _ctx);
    static void Remap(MinMaxColor&, const RemapContext&) {}
};

}  // namespace engine
