#pragma once
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "game/shared/shared_types.hpp"

namespace engine {
class SpriteRenderer;
class BoxCollider2D;
}  // namespace engine

namespace ozla {

/// Collider box along the sweep axis for a dissolve at progress `_progress` (timer / phase-1 length).
/// `_size` is the sprite's drawn size along that axis, `_difference` how much shorter the collider is and
/// `_offset` its shift; the other axis is left to the caller.
struct DissolveColliderSpan {
    float size = 0.f;
    float offset = 0.f;
};
DissolveColliderSpan ComputeDissolveCollider(DissolveDirection _direction, float _progress, float _size, float _difference,
                                             float _offset);

/// Line positions and shader values a dissolve starts from, for a sprite of drawn size `_size` along the sweep.
struct DissolveLine {
    float initial = 0.f;
    float final = 0.f;
    float invert = 1.f;
};
DissolveLine DissolveLineFor(DissolveDirection _direction, float _size);

/// Linear interpolation with the fraction clamped to [0, 1].
inline float DissolveLerp(float _a, float _b, float _t) {
    _t = _t < 0.f ? 0.f : (_t > 1.f ? 1.f : _t);
    return _a + (_b - _a) * _t;
}
/// `_elapsed` / `_length`, reading a phase of no length as already complete.
inline float DissolveFraction(float _elapsed, float _length) { return _length > 0.f ? _elapsed / _length : 1.f; }

/// Sizes the edge sprite along the sweep axis: the sprite's size on the first call, then the collider's, moved so
/// that it stays against the far edge for left_to_right and bottom_to_top.
void FitDissolveEdgeSprite(engine::SpriteRenderer& _edge, DissolveDirection _direction, bool& _firstTime, float _spriteSize,
                           float _colliderSize);

/// World position of a dissolving collider's near (dissolving) edge along the sweep axis.
float DissolveEdgePosition(DissolveDirection _direction, const glm::vec3& _position, glm::vec2 _colliderOffset,
                           glm::vec2 _colliderSize);

/// A platform that dissolves after the heroine first touches it: the line sweeps its sprite through the
/// dissolve material while its box collider shrinks with the visible part; at the end the entity is destroyed.
/// Registers with the stage's PlatformManager before its first frame and leaves it on destruction.
class DissolveEffectTriggerNew : public engine::Behaviour {
public:
    bool m_ManuallyTriggerEffect = false;
    DissolveDirection m_dissolveDirection = DissolveDirection::left_to_right;
    float m_DissolveSpeed = 3.f;  // units per second
    float m_Factor = 1.f;         // time multiplier, set by ChangeDissolveSpeed
    float m_timeToDisappear = 0.f;
    float m_timeToDisappear2 = 0.f;
    float m_currentValue = 0.f;
    bool m_start = false;
    float m_timer = 0.f;
    float m_timer2 = 0.f;
    float m_initialValue = 0.f;
    float m_finalValue = 0.f;
    float m_AuxFinalValue = 0.f;
    engine::Ref<engine::SpriteRenderer> m_renderer;  // kept for scene data; unused
    engine::Ref<engine::BoxCollider2D> m_collider;
    bool m_Triggerable = true;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    float m_ColliderDifference = 0.f;
    float m_ColliderOffset = 0.f;
    /// Called after every collider resize; a DissolveObserver installs itself here.
    std::function<void()> m_OnDisolveUpdateAction;
    float m_NoiseStrengths = 0.6f;
    engine::Ref<engine::SpriteRenderer> m_childTransform;  // edge sprite that follows the collider
    bool m_firstTime = true;
    bool m_DestroyAtEnd = true;
    engine::CallbackList m_OnEndDissolveEvent;

    /// Starts the dissolve (switching the component on); a second call while dissolving changes nothing else.
    void TriggerEffect();
    /// The dissolve advances as if its speed were `_NewDissolveSpeed`; the phase lengths are kept.
    void ChangeDissolveSpeed(float _NewDissolveSpeed);
    /// Recomputes the line positions, phase lengths and mask values from the sprite and direction.
    void ResetMaterial();
    /// Sizes the collider (and edge sprite) for the current progress, then calls m_OnDisolveUpdateAction.
    void ResizeCollider();
    /// World position of the dissolving edge along the sweep axis, for the dissolve observers.
    float DissolvePos() const;
    /// The collider's edges in world units.
    float topPosition() const;
    float bottomPosition() const;
    float leftPosition() const;
    float rightPosition() const;
    void ChangeColorBase(engine::Color _Color);
    void SetColorBaseAsSpriteRendererColor();
    /// Write-only: when false the platform never starts dissolving.
    void triggerable(bool _value) { m_Triggerable = _value; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& _collision) override;
    void OnDestroy() override;

private:
    float MaskInvert() const;
    glm::vec2 SpriteSize() const;
};

/// Added to every platform at its start: a platform is switched off until triggered and a switched-off behaviour
/// gets no contact reports, so this always-on sibling hands the contact start over.
class DissolveContactRelay : public engine::Behaviour {
public:
    engine::Ref<DissolveEffectTriggerNew> m_Target;
    void OnCollisionEnter2D(const engine::Collision2D& _collision) override;
};

}  // namespace ozla
