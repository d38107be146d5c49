#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"

namespace engine {
class SpriteRenderer;
}

namespace ozla {

/// Dissolves a trap's sprite from left to right when triggered (normally by the stage end), then destroys
/// the trap. No collider change. Registers with the stage's PlatformManager.
class TrapsDissolveEffect : public engine::Behaviour {
public:
    float m_InitialValue = 0.f;
    float m_CurrentValue = 0.f;
    float m_FinalValue = 0.f;
    float m_TimeToDisappear = 0.f;
    float m_NoiseStrengths = 0.6f;
    float m_DissolveSpeed = 5.f;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    bool m_start = false;
    float m_timer = 0.f;
    engine::CallbackList m_OnEndDissolveEvent;

    /// Switches the component on and starts the dissolve once.
    void TriggerEffect();
    void ResetMaterial();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};

}  // namespace ozla
