/*
 * Dissolves a sprite along one axis while its box collider shrinks with the dissolve line. Start
 * puts material and collider in their undissolved state, TriggerEffect sets m_start, and
 * FixedUpdate then runs two timed phases: from m_initialValue to m_finalValue, and on to
 * m_AuxFinalValue. Both phases move m_currentValue, which drives the mask offset, while the
 * collider follows the first timer. The geometry comes from the free functions shared with
 * DissolveEffectTriggerNew.
 */
#include <string>

#include "game/level/cinematic_dissolve_effect.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"

namespace ozla {

namespace {
// Material parameter names, built once: the dissolve sets them every physics step.
const std::string kMaskOffset = "_DissolveMaskOffset";
const std::string kMaskInvert = "_DissolveMaskInvert";
const std::string kNoiseStrength = "_DissolveNoiseStrength";
const std::string kColor = "_Color";
}  // namespace

void CinematicDissolveEffect::Awake() {
    m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    m_collider = GetComponent<engine::BoxCollider2D>();
    // The speed divides both phase lengths in ResetMaterial, so it has to be positive before Start
    // runs.
    if (m_DissolveSpeed <= 0.f) {
        engine::Log::Error("CinematicDissolveEffect on '" + name() + "': m_DissolveSpeed must be above 0; using 3");
        m_DissolveSpeed = 3.f;
    }
}

void CinematicDissolveEffect::Start() {
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetFloat(kNoiseStrength, 0.f);
    // Phase lengths must exist before ResizeCollider, which divides by the first one.
    ResetMaterial();
    m_currentValue = m_initialValue;
    ResizeCollider();
}

void CinematicDissolveEffect::ResetMaterial() {
    if (m_SpriteRenderer) {
        engine::Material& m = m_SpriteRenderer->material();
        // The mask starts half a noise band before the line: with noise 0.6, initial value 0 and
        // invert 1 the offset is -0.3. Unlike the platform version, the invert sign is only read
        // here, not set from the direction.
        m.SetFloat(kMaskOffset, m_initialValue - 0.5f * m_NoiseStrengths * m.GetFloat(kMaskInvert, 1.f));
    }
    // Distances over speed: lines at 0, 3 and 3.3 with speed 3 give 1 s and then 0.1 s.
    m_timeToDisappear = std::abs(m_finalValue - m_initialValue) / m_DissolveSpeed;
    m_timeToDisappear2 = std::abs(m_AuxFinalValue - m_finalValue) / m_DissolveSpeed;
}

void CinematicDissolveEffect::TriggerEffect() {
    // A second call while running leaves the timers alone, so the dissolve does not start over.
    if (!m_start) {
        ResetMaterial();
        m_start = true;
        m_timer = 0.f;
        m_timer2 = 0.f;
    }
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetFloat(kNoiseStrength, m_NoiseStrengths);
}

void CinematicDissolveEffect::FixedUpdate() {
    if (!m_start) {
        if (m_ManuallyTriggerEffect) TriggerEffect();
        return;
    }
    if (!entity().IsAlive()) return;
    const float step = engine::Time::deltaTime();
    m_timer += step;
    if (m_SpriteRenderer) {
        engine::Material& m = m_SpriteRenderer->material();
        // Uses the value computed in the previous step, so the mask trails the timer by one step.
        m.SetFloat(kMaskOffset, m_currentValue - 0.5f * m_NoiseStrengths * m.GetFloat(kMaskInvert, 1.f));
    }
    if (m_timer < m_timeToDisappear) {
        m_currentValue = DissolveLerp(m_initialValue, m_finalValue, DissolveFraction(m_timer, m_timeToDisappear));
        ResizeCollider();
        return;
    }
    // The step that ends the first phase already counts towards the second.
    m_timer2 += step;
    ResizeCollider();
    m_currentValue = DissolveLerp(m_finalValue, m_AuxFinalValue, DissolveFraction(m_timer2, m_timeToDisappear2));
    if (m_timer2 > m_timeToDisappear2 && m_DestroyAtEnd) engine::Destroy(&entity());
}

void CinematicDissolveEffect::ResizeCollider() {
    engine::BoxCollider2D* box = m_collider.get();
    if (!box) return;
    const glm::vec2 size = m_SpriteRenderer ? m_SpriteRenderer->spriteSize() : glm::vec2(0.f);
    // With a zero-length first phase there is nothing to divide by: the collider is whole before
    // the start and gone after it.
    const float progress = m_timeToDisappear > 0.f ? m_timer / m_timeToDisappear : (m_start ? 1.f : 0.f);
    const bool horizontal = IsHorizontal(m_dissolveDirection);
    const DissolveColliderSpan span = ComputeDissolveCollider(m_dissolveDirection, progress, horizontal ? size.x : size.y,
                                                              m_ColliderDifference, m_ColliderOffset);
    glm::vec2 boxSize = box->size();
    glm::vec2 offset = box->offset();
    (horizontal ? boxSize.x : boxSize.y) = span.size;
    (horizontal ? offset.x : offset.y) = span.offset;
    box->SetSize(boxSize);
    box->SetOffset(offset);
    if (engine::SpriteRenderer* edge = m_childTransform.get())
        FitDissolveEdgeSprite(*edge, m_dissolveDirection, m_firstTime, horizontal ? size.x : size.y, span.size);
    if (m_OnDisolveUpdateAction) m_OnDisolveUpdateAction();
}

float CinematicDissolveEffect::DissolvePos() const {
    const engine::BoxCollider2D* box = m_collider.get();
    if (!box) return 0.f;
    return DissolveEdgePosition(m_dissolveDirection, transform().position(), box->offset(), box->size());
}

void CinematicDissolveEffect::ChangeColorBase(engine::Color _Color) {
    // Writes the material only; the renderer's own colour stays as it was, and
    // SetColorBaseAsSpriteRendererColor can copy it back.
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetColor(kColor, _Color);
}

void CinematicDissolveEffect::SetColorBaseAsSpriteRendererColor() {
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetColor(kColor, m_SpriteRenderer->color());
}

}  // namespace ozla
