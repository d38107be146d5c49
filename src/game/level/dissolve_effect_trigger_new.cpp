/*
 * Dissolves a platform when an active player touches it, shrinking its box collider behind the
 * moving line and, if m_DestroyAtEnd is set, destroying the entity. Start registers it with
 * PlatformManager, adds a relay and switches the component off; the relay passes contacts on until
 * TriggerEffect switches it back on. FixedUpdate then runs two timers: one for the line crossing
 * the sprite, one for the remaining half noise band. The free functions hold the per-direction
 * geometry and keep no state, so the cinematic dissolve can share them.
 */
#include <string>

#include "game/level/dissolve_effect_trigger_new.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/anim/animator.hpp"  // player.hpp holds refs to it
#include "game/player/player.hpp"
#include "game/progress/platform_manager.hpp"

namespace ozla {

namespace {
// Material parameter names, built once: the dissolve sets them every physics step.
const std::string kMaskOffset = "_DissolveMaskOffset";
const std::string kMaskInvert = "_DissolveMaskInvert";
const std::string kNoiseStrength = "_DissolveNoiseStrength";
const std::string kCull = "_Cull";
const std::string kColor = "_Color";
}  // namespace

namespace {

Player* PlayerOf(engine::Entity& _entity) {
    // The contact may be with a child of the player, so the search goes up the hierarchy and takes
    // inactive entities too.
    if (Player* p = _entity.GetComponentInParent<Player>(true)) return p;
    return nullptr;
}

}  // namespace

// Line start, line end and mask sign, measured from the sprite's left or bottom edge. For size 4,
// left_to_right gives 0, 4, 1 and right_to_left gives 4, 0, -1.
DissolveLine DissolveLineFor(DissolveDirection _direction, float _size) {
    switch (_direction) {
        case DissolveDirection::right_to_left:
        case DissolveDirection::top_to_bottom: return {_size, 0.f, -1.f};
        case DissolveDirection::left_to_right:
        case DissolveDirection::bottom_to_top:
        default: return {0.f, _size, 1.f};
    }
}

// e is how far the collider has shrunk (0 full, 1 gone). The collider's near edge tracks the dissolve line: with a
// difference D it stays whole until the line reaches its edge, and an offset O shifts where that happens.
DissolveColliderSpan ComputeDissolveCollider(DissolveDirection _direction, float _progress, float _size, float _difference,
                                             float _offset) {
    const float full = _size - _difference;
    // A difference as large as the sprite leaves no collider; returning here also keeps the
    // divisions below away from zero.
    if (full <= 0.f || _size <= 0.f) return {0.f, _size * 0.5f + _offset};
    const float f = _size / full;
    const bool forward = _direction == DissolveDirection::left_to_right || _direction == DissolveDirection::bottom_to_top;
    const float shift = _offset / _size;
    // Size 4, difference 1, offset 0, forward: full is 3 and f is 4/3, so e is 0 at progress
    // 0.125, where the line at 0.5 meets the collider's edge, and 1 at 0.875.
    const float e = f * (forward ? _progress - shift : _progress + shift) - f * 0.5f + 0.5f;
    DissolveColliderSpan span;
    span.size = DissolveLerp(full, 0.f, e);
    // The centre moves towards the far end while the size shrinks, which keeps the far edge still.
    // In the same example at progress 0.5 the size is 1.5 and the centre 2.75, so the near edge is
    // at 2, right on the line.
    span.offset = DissolveLerp(_size * 0.5f, forward ? _size - _difference * 0.5f : _difference * 0.5f, e) + _offset;
    return span;
}

void FitDissolveEdgeSprite(engine::SpriteRenderer& _edge, DissolveDirection _direction, bool& _firstTime, float _spriteSize,
                           float _colliderSize) {
    const int axis = IsHorizontal(_direction) ? 0 : 1;
    const float unit = _edge.spriteSize()[axis];
    // An edge sprite without extent on this axis cannot be scaled to a length, and dividing by it
    // would fail.
    if (unit <= 0.f) return;
    engine::Transform& t = _edge.transform();
    glm::vec3 scale = t.localScale();
    // Taken before the scale changes, since the shift below needs the length lost in this call.
    const float oldSize = unit * scale[axis];
    // The first call stretches the edge sprite over the whole sprite, whatever the collider's
    // size; later calls follow the collider.
    if (_firstTime) {
        scale[axis] = _spriteSize / unit;
        t.SetLocalScale(scale);
        _firstTime = false;
        return;
    }
    scale[axis] = _colliderSize / unit;
    t.SetLocalScale(scale);
    // Forward directions eat the low end, so the sprite moves up by what it lost: from 4 to 3 it
    // shifts by 1 and its far end stays put. The other two shrink towards the origin and need no
    // shift.
    if (_direction == DissolveDirection::left_to_right || _direction == DissolveDirection::bottom_to_top) {
        glm::vec3 p = t.localPosition();
        p[axis] += oldSize - _colliderSize;
        t.SetLocalPosition(p);
    }
}

// World coordinate of the collider edge that the line is eating. The entity's scale is not
// applied.
float DissolveEdgePosition(DissolveDirection _direction, const glm::vec3& _position, glm::vec2 _colliderOffset,
                           glm::vec2 _colliderSize) {
    switch (_direction) {
        case DissolveDirection::left_to_right: return _position.x + _colliderOffset.x - _colliderSize.x * 0.5f;
        case DissolveDirection::right_to_left: return _position.x + _colliderOffset.x + _colliderSize.x * 0.5f;
        case DissolveDirection::bottom_to_top: return _position.y + _colliderOffset.y - _colliderSize.y * 0.5f;
        case DissolveDirection::top_to_bottom:
        default: return _position.y + _colliderOffset.y + _colliderSize.y * 0.5f;
    }
}

void DissolveContactRelay::OnCollisionEnter2D(const engine::Collision2D& _collision) {
    DissolveEffectTriggerNew* t = m_Target.get();
    // Forwards only while the target is switched off; once it is on, its own handler takes the
    // contact and must not get it twice.
    if (t && !t->isActiveAndEnabled()) t->OnCollisionEnter2D(_collision);
}

void DissolveEffectTriggerNew::Awake() {
    m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    m_collider = GetComponent<engine::BoxCollider2D>();
    if (!m_SpriteRenderer) engine::Log::Warning("DissolveEffectTriggerNew on '" + name() + "' has no sprite renderer; it dissolves at once");
    if (m_DissolveSpeed <= 0.f) {
        engine::Log::Error("DissolveEffectTriggerNew on '" + name() + "': m_DissolveSpeed must be above 0; using 3");
        m_DissolveSpeed = 3.f;
    }
}

void DissolveEffectTriggerNew::Start() {
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetFloat(kNoiseStrength, 0.f);
    // Sets the phase lengths that ResizeCollider reads, so it comes first.
    ResetMaterial();
    m_currentValue = m_initialValue;
    ResizeCollider();
    if (PlatformManager::sharedInstance) PlatformManager::sharedInstance->AddPlatform(this);
    if (!entity().GetComponent<DissolveContactRelay>()) entity().AddComponent<DissolveContactRelay>()->m_Target = this;
    // Switched off until TriggerEffect; the relay has to be in place by then to pass contacts on.
    SetEnabled(false);
    // Flip is read once here, so a later flipX change does not reach the cull setting.
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetFloat(kCull, m_SpriteRenderer->flipX() ? 1.f : 2.f);
}

glm::vec2 DissolveEffectTriggerNew::SpriteSize() const {
    return m_SpriteRenderer ? m_SpriteRenderer->spriteSize() : glm::vec2(0.f);
}

float DissolveEffectTriggerNew::MaskInvert() const {
    return m_SpriteRenderer ? m_SpriteRenderer->material().GetFloat(kMaskInvert, 1.f) : 1.f;
}

void DissolveEffectTriggerNew::ResetMaterial() {
    const glm::vec2 size = SpriteSize();
    const float s = IsHorizontal(m_dissolveDirection) ? size.x : size.y;
    const DissolveLine line = DissolveLineFor(m_dissolveDirection, s);
    m_initialValue = line.initial;
    m_finalValue = line.final;
    // Has to be written before MaskInvert() is read for the offset below.
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetFloat(kMaskInvert, line.invert);
    // Half a noise band past the end, in the direction of travel. Size 4, noise 0.6 and speed 2
    // give 4.3 forward or -0.3 backward, so the phases last 2 s and 0.15 s.
    m_AuxFinalValue = m_finalValue + line.invert * m_NoiseStrengths * 0.5f;
    if (m_SpriteRenderer)
        m_SpriteRenderer->material().SetFloat(kMaskOffset, m_initialValue - 0.5f * m_NoiseStrengths * MaskInvert());
    m_timeToDisappear = std::abs(m_finalValue - m_initialValue) / m_DissolveSpeed;
    m_timeToDisappear2 = std::abs(m_AuxFinalValue - m_finalValue) / m_DissolveSpeed;
}

void DissolveEffectTriggerNew::TriggerEffect() {
    if (!m_Triggerable) return;
    // FixedUpdate does the work, so the component must be on; Start left it off.
    SetEnabled(true);
    if (!m_start) {
        ResetMaterial();
        m_start = true;
        m_timer = 0.f;
        m_timer2 = 0.f;
    }
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetFloat(kNoiseStrength, m_NoiseStrengths);
}

void DissolveEffectTriggerNew::ChangeDissolveSpeed(float _NewDissolveSpeed) {
    // Scales the time step instead of the phase lengths, so a change in mid-dissolve keeps the
    // progress made. From speed 3, a new speed of 6 makes each step count double.
    m_Factor = _NewDissolveSpeed / m_DissolveSpeed;
}

void DissolveEffectTriggerNew::FixedUpdate() {
    if (!m_start) {
        if (m_ManuallyTriggerEffect) TriggerEffect();
        return;
    }
    if (!entity().IsAlive()) return;
    const float step = engine::Time::deltaTime() * m_Factor;
    m_timer += step;
    if (m_SpriteRenderer)
        m_SpriteRenderer->material().SetFloat(kMaskOffset, m_currentValue - 0.5f * m_NoiseStrengths * MaskInvert());
    // The collider follows m_timer, the mask follows m_currentValue; only the latter still moves
    // in a useful way once this phase is over.
    if (m_timer < m_timeToDisappear) {
        m_currentValue = DissolveLerp(m_initialValue, m_finalValue, DissolveFraction(m_timer, m_timeToDisappear));
        ResizeCollider();
        return;
    }
    m_timer2 += step;
    ResizeCollider();
    m_currentValue = DissolveLerp(m_finalValue, m_AuxFinalValue, DissolveFraction(m_timer2, m_timeToDisappear2));
    if (m_timer2 > m_timeToDisappear2 && m_DestroyAtEnd) {
        // Listeners run while the entity still exists, and are dropped so that the end is reported
        // to them once.
        m_OnEndDissolveEvent.Invoke();
        m_OnEndDissolveEvent.RemoveAllListeners();
        engine::Destroy(&entity());
    }
}

void DissolveEffectTriggerNew::ResizeCollider() {
    engine::BoxCollider2D* box = m_collider.get();
    if (!box) return;
    const glm::vec2 size = SpriteSize();
    // A sprite of size zero makes the first phase zero long: progress is then 0 before the start
    // and 1 after it.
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
    // Also reached from Start, so a callback set before that runs once ahead of the dissolve.
    if (m_OnDisolveUpdateAction) m_OnDisolveUpdateAction();
}

float DissolveEffectTriggerNew::DissolvePos() const {
    const engine::BoxCollider2D* box = m_collider.get();
    if (!box) return 0.f;
    return DissolveEdgePosition(m_dissolveDirection, transform().position(), box->offset(), box->size());
}

// The four edge getters read the collider as it is now, so they move during the dissolve; without
// a collider they return the entity's own position.
float DissolveEffectTriggerNew::topPosition() const {
    const engine::BoxCollider2D* box = m_collider.get();
    return transform().position().y + (box ? box->offset().y + box->size().y * 0.5f : 0.f);
}
float DissolveEffectTriggerNew::bottomPosition() const {
    const engine::BoxCollider2D* box = m_collider.get();
    return transform().position().y + (box ? box->offset().y - box->size().y * 0.5f : 0.f);
}
float DissolveEffectTriggerNew::leftPosition() const {
    const engine::BoxCollider2D* box = m_collider.get();
    return transform().position().x + (box ? box->offset().x - box->size().x * 0.5f : 0.f);
}
float DissolveEffectTriggerNew::rightPosition() const {
    const engine::BoxCollider2D* box = m_collider.get();
    return transform().position().x + (box ? box->offset().x + box->size().x * 0.5f : 0.f);
}

void DissolveEffectTriggerNew::ChangeColorBase(engine::Color _Color) {
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetColor(kColor, _Color);
}

void DissolveEffectTriggerNew::SetColorBaseAsSpriteRendererColor() {
    if (m_SpriteRenderer) m_SpriteRenderer->material().SetColor(kColor, m_SpriteRenderer->color());
}

void DissolveEffectTriggerNew::OnCollisionEnter2D(const engine::Collision2D& _collision) {
    if (!m_Triggerable || !_collision.entity || !_collision.entity->CompareTag("Player") || m_start) return;
    Player* player = PlayerOf(*_collision.entity);
    if (!player) return;
    if (player->isActive()) TriggerEffect();
    else player->m_PlayerPrivateProperties.m_firstPlatform = this;
}

void DissolveEffectTriggerNew::OnDestroy() {
    // The manager was given a raw pointer in Start, so it is told before this object goes.
    if (PlatformManager::sharedInstance) PlatformManager::sharedInstance->RemovePlatform(this);
}

}  // namespace ozla
