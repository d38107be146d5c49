/*
 * Changes the player's flags, dust, duck and effects as animator states begin and end. The jump,
 * double-jump and landing hooks cooperate through the animator's bools: the first two raise
 * "isJumping" and "DoubleJumpDone", and landing lowers both. The running and duck hooks forward to
 * the player, using on exit the reference cached on entry. The remaining hooks play sounds,
 * effects or sequence endings and need no player.
 */
#include "game/player/player_animation_hooks.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/effects/effect_manager.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/player/player.hpp"

namespace ozla {

Player* PlayerStateHook::CachePlayer(engine::Animator& _animator) {
    // A failed lookup is not remembered: m_Player stays empty and the next entry tries again, so
    // callers must accept null.
    if (!m_Player) m_Player = _animator.entity().GetComponent<Player>();
    return m_Player.get();
}

void FullJumpAnimation::OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo&) {
    CachePlayer(_animator);
    _animator.SetBool("isJumping", true);
}

void FullJumpAnimation::OnStateExit(engine::Animator& _animator, const engine::AnimatorStateInfo&) {
    _animator.SetBool("isJumping", false);
    // Drops a jump request raised while the state was playing, which could otherwise start another
    // jump later.
    _animator.ResetTrigger("Jump");
}

void DoubleJumpAnimation::OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo&) {
    _animator.SetBool("DoDoubleJump", false);
    _animator.SetBool("DoubleJumpDone", true);
}

void ContactAnimation::OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo&) {
    // Done before the player lookup, so the bool is cleared even on an entity without a Player.
    _animator.SetBool("isJumping", false);
    Player* p = _animator.entity().GetComponent<Player>();
    if (!p) return;
    // A jump replayed by this very landing must not be cancelled by it.
    auto& priv = p->m_PlayerPrivateProperties;
    // With both flags set, this landing clears only m_RepeatJumping and m_IsJumping survives; the
    // next landing then clears m_IsJumping.
    if (priv.m_RepeatJumping) priv.m_RepeatJumping = false;
    else priv.m_IsJumping = false;
    // Resets the player's own field and the animator bool together.
    p->SetDoubleJumpDone(false);
}

void MoveAnimation::OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo&) {
    if (Player* p = CachePlayer(_animator)) p->EnterMoveAnimation();
}

void MoveAnimation::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) {
    if (Player* p = m_Player.get()) p->ExitMoveAnimation();
}

void DuckAnimation::OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo&) {
    if (Player* p = CachePlayer(_animator)) p->EnterDuck();
}

void DuckAnimation::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) {
    if (Player* p = m_Player.get()) p->ExitDuck();
}

void LosePowerAnimation::OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo&) {
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound("LosingPower", true);
    const engine::Entity* proto = m_ParticlePrefab.Prototype();
    // The sound has already played by now; a missing template costs only the burst.
    if (!proto) return;
    engine::Entity* burst = EffectPool::CreateObject(proto, _animator.transform().position(), proto->transform().rotation(), false);
    if (burst) burst->SetActive(true);
}

void LastAnimation::OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo&) {
    engine::Entity& e = _animator.entity();
    // The sequence player is a component of the cinematics; it is reached by its registered operation.
    if (engine::Component* sequence = e.GetComponentByName("SequenceAnimation")) engine::InvokeOperation(*sequence, "EndSequence", {});
    // Comes last so that the sequence is ended while the entity is still active.
    if (m_UnactiveObject) e.SetActive(false);
}

float GenerateParticlesAnimation::Phase(float _normalizedTime) const {
    // Position within the current repetition, from 0 up to 1. With m_Times 2 and m_Desp 0.25, time
    // 0.5 gives 1.25 and so 0.25. fmod keeps the sign, so a shift of -0.25 at time 0 gives -0.25,
    // which the next line lifts to 0.75.
    const float phase = std::fmod(_normalizedTime * m_Times + m_Desp, 1.f);
    return phase < 0.f ? phase + 1.f : phase;
}

void GenerateParticlesAnimation::Shoot(engine::Animator& _animator) const {
    if (!EffectManager::sharedInstance) return;
    const glm::vec3 at = _animator.transform().position() + m_PositionDesp;
    const glm::quat rotation = engine::EulerToQuat(m_Rotation);
    for (const std::string& name : m_EffectName) EffectManager::sharedInstance->ShotEffect(name, at, rotation);
}

void GenerateParticlesAnimation::OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) {
    if (m_OnEnter) Shoot(_animator);
    // Starts the comparison from the entry phase; a value left from an earlier visit could fire a
    // false wrap on the first update.
    if (m_OnUpdate) m_LastTime = Phase(_state.normalizedTime);
}

void GenerateParticlesAnimation::OnStateUpdate(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) {
    if (!m_OnUpdate) return;
    // With m_Times 2 and no shift, going from time 0.45 to 0.55 takes the phase from 0.9 to 0.1,
    // which counts as a wrap. A frame that spans several repetitions still shoots once.
    const float now = Phase(_state.normalizedTime);
    // The phase wrapped round into a new repetition (or stood still).
    if (m_LastTime >= now) Shoot(_animator);
    m_LastTime = now;
}

}  // namespace ozla
