#pragma once
#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "game/shared/shared_types.hpp"

namespace engine {
class SpriteRenderer;
class BoxCollider2D;
}  // namespace engine

namespace ozla {

/// The platform dissolve for scripted scenes: line positions come from the scene data, it is never started by
/// contact, ignores the registry, and runs on plain game time.
class CinematicDissolveEffect : public engine::Behaviour {
public:
    bool m_ManuallyTriggerEffect = false;
    DissolveDirection m_dissolveDirection = DissolveDirection::left_to_right;
    float m_DissolveSpeed = 3.f;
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
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    float m_ColliderDifference = 0.f;
    float m_ColliderOffset = 0.f;
    std::function<void()> m_OnDisolveUpdateAction;
    float m_NoiseStrengths = 0.6f;
    engine::Ref<engine::SpriteRenderer> m_childTransform;
    bool m_firstTime = true;
    bool m_DestroyAtEnd = true;

    /// Starts the dissolve; the component must already be on.
    void TriggerEffect();
    /// Computes the mask offset and both phase lengths from the scene-data line positions.
    void ResetMaterial();
    void ResizeCollider();
    float DissolvePos() const;
    void ChangeColorBase(engine::Color _Color);
    void SetColorBaseAsSpriteRendererColor();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace ozla
