/*
 * Wipes a trap's sprite away by moving a dissolve mask across its width, then destroys the entity.
 * Start sets the material up and switches the component off; TriggerEffect switches it on, and
 * FixedUpdate advances the mask until the time is up.
 */
#include <string>

#include "game/level/traps_dissolve_effect.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/progress/platform_manager.hpp"

namespace ozla {

namespace {
// Material parameter names, built once: the dissolve sets them every physics step.
const std::string kMaskOffset = "_DissolveMaskOffset";
const std::string kMaskInvert = "_DissolveMaskInvert";
const std::string kNoiseStrength = "_DissolveNoiseStrength";
const std::string kCull = "_Cull";
}  // namespace

namespace {
constexpr float kInvert = 1.f;  // traps always dissolve from left to right
}

void TrapsDissolveEffect::Awake() {
    m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    // The speed divides the width in ResetMaterial, so zero would give no finite duration.
    if (m_DissolveSpeed <= 0.f) {
        engine::Log::Error("TrapsDissolveEffect on '" + name() + "': m_DissolveSpeed must be above 0; using 5");
        m_DissolveSpeed = 5.f;
    }
}

void TrapsDissolveEffect::Start() {
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetFloat(kNoiseStrength, 0.f);
    ResetMaterial();
    m_CurrentValue = m_InitialValue;
    if (PlatformManager::sharedInstance) PlatformManager::sharedInstance->AddTrap(this);
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetFloat(kCull, m_SpriteRenderer->flipX() ? 1.f : 2.f);
    // No steps are needed until TriggerEffect enables the component again.
    SetEnabled(false);
}

void TrapsDissolveEffect::ResetMaterial() {
    // The trap's origin is its centre.
    const float w = m_SpriteRenderer ? m_SpriteRenderer->spriteSize().x : 0.f;
    // A sprite 4 wide runs from -2 to 2 and, at speed 5, takes 0.8 seconds. With noise strength
    // 0.6 the mask starts at -2.3, half the noise further out.
    m_InitialValue = -w * 0.5f;
    m_FinalValue = w * 0.5f;
    if (m_SpriteRenderer) {
        m_SpriteRenderer->material().SetFloat(kMaskInvert, kInvert);
        m_SpriteRenderer->material().SetFloat(kMaskOffset, m_InitialValue - 0.5f * m_NoiseStrengths * kInvert);
    }
    m_TimeToDisappear = w / m_DissolveSpeed;
}

void TrapsDissolveEffect::TriggerEffect() {
    SetEnabled(true);
    // Repeated triggers do not restart a running dissolve.
    if (!m_start) {
        ResetMaterial();
        m_start = true;
        m_timer = 0.f;
    }
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetFloat(kNoiseStrength, m_NoiseStrengths);
}

void TrapsDissolveEffect::FixedUpdate() {
    if (!m_start || !entity().IsAlive()) return;
    m_timer += engine::Time::deltaTime();
    // Writes the value computed in the previous step; the new one below shows a step later.
    if (m_SpriteRenderer)
        m_SpriteRenderer->material().SetFloat(kMaskOffset, m_CurrentValue - 0.5f * m_NoiseStrengths * kInvert);
    if (m_timer < m_TimeToDisappear) {
        m_CurrentValue = DissolveLerp(m_InitialValue, m_FinalValue, DissolveFraction(m_timer, m_TimeToDisappear));
        return;
    }
    // Listeners run before the entity is destroyed, and are then dropped so that each hears the
    // end once.
    m_OnEndDissolveEvent.Invoke();
    m_OnEndDissolveEvent.RemoveAllListeners();
    engine::Destroy(&entity());
}

void TrapsDissolveEffect::OnDestroy() {
    // Undoes the AddTrap from Start; the manager may already be gone.
    if (PlatformManager::sharedInstance) PlatformManager::sharedInstance->RemoveTrap(this);
    m_OnEndDissolveEvent.RemoveAllListeners();
}

}  // namespace ozla
