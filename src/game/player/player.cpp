/*
 * Feeds taps and swipes to the heroine's moves, runs her along the way she faces, and keeps her
 * sprite, side triggers and animation flags in step with that facing. Awake fetches her
 * components, then Start rebuilds the run-time state from the tuned values and hands her to the
 * triggers. Movement goes through StepMovement, driven by FixedUpdate normally and by Update in
 * slow motion. Part of her state lives in the animator: jumping and power sliding are read back
 * from its bools. The running state's hooks add and remove the dust kept in m_ParticlesSystem.
 */
#include "game/player/player.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/effects/effect_manager.hpp"
#include "game/level/ground_trigger.hpp"
#include "game/shared/observer.hpp"
#include "game/level/side_trigger.hpp"
#include "game/level/top_sliding_trigger.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

// One value shared by all players; NORMAL holds only until a player's Start replaces it with the
// saved control type.
ControlMode Player::m_ControlMode = ControlMode::NORMAL;

// ---- Records -------------------------------------------------------------------------------------------

void TriggersAndColliders::SetPlayer2Triggers(Player* _player) {
    if (m_RightTrigger) m_RightTrigger->SetPlayer(_player);
    if (m_LeftTrigger) m_LeftTrigger->SetPlayer(_player);
    if (m_GroundTrigger) m_GroundTrigger->SetPlayer(_player);
    if (m_TopSlidingTrigger) m_TopSlidingTrigger->SetPlayer(_player);
}

engine::Collider2D* TriggersAndColliders::UpCollider() const { return m_Colliders.empty() ? nullptr : m_Colliders[0].get(); }

void MyCoroutines::SetCoroutine(int _key, engine::RoutineHandle _handle) {
    auto it = m_TouchesCoroutines.find(_key);
    // The old routine is stopped before the overwrite, because afterwards the map no longer holds
    // a handle to stop it by.
    if (it != m_TouchesCoroutines.end()) it->second.Stop();
    m_TouchesCoroutines[_key] = std::move(_handle);
}

void MyCoroutines::StopMyCoroutine(int _key) {
    auto it = m_TouchesCoroutines.find(_key);
    // An unknown key is a no-op, so callers need not track whether the routine was ever set.
    if (it == m_TouchesCoroutines.end()) return;
    it->second.Stop();
    m_TouchesCoroutines.erase(it);
}

// ---- Small helpers -------------------------------------------------------------------------------------

void Player::SetAnimBool(const char* _name, bool _value) {
    if (engine::Animator* a = m_animator.get()) a->SetBool(_name, _value);
}

bool Player::AnimBool(const char* _name) const {
    engine::Animator* a = m_animator.get();
    // Without an animator the answer is false, so ResetVelocity, for example, falls back to the
    // normal running speed.
    return a && a->GetBool(_name);
}

void Player::PlaySound(const char* _name) const {
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound(_name, true);
}

// May be null when that trigger is not set. BackTrigger reads the same flag the other way round,
// so one flip in ChangeDirection swaps both results.
SideTrigger* Player::FacingTrigger() const {
    return m_PlayerPrivateProperties.m_IsDirectionRight ? m_TriggersAndColliders.m_RightTrigger.get()
                                                        : m_TriggersAndColliders.m_LeftTrigger.get();
}

SideTrigger* Player::BackTrigger() const {
    return m_PlayerPrivateProperties.m_IsDirectionRight ? m_TriggersAndColliders.m_LeftTrigger.get()
                                                        : m_TriggersAndColliders.m_RightTrigger.get();
}

void Player::FaceEffect(engine::ParticleSystem& _effect, bool _mirrorParticles) const {
    const bool left = !m_PlayerPrivateProperties.m_IsDirectionRight;
    engine::Transform& t = _effect.transform();
    if (_mirrorParticles) {
        glm::vec3 s = t.localScale();
        // Taking the absolute value first makes repeated calls harmless: an x scale of -2 stays -2
        // facing left and becomes 2 facing right, where a plain sign change would toggle it.
        s.x = left ? -std::abs(s.x) : std::abs(s.x);
        t.SetLocalScale(s);
    } else {
        // Absolute, not a turn: a pooled copy comes back with the rotation it was last given.
        glm::vec3 e = t.eulerAngles();
        e.z = left ? 180.f : 0.f;
        t.SetEulerAngles(e);
    }
}

// Height before scaling; callers multiply by the world scale. Without a renderer it is 0, and the
// middle and top positions then collapse onto the bottom one.
float Player::SpriteHeight() const {
    const engine::SpriteRenderer* sr = m_PlayerPrivateProperties.m_SpriteRenderer.get();
    return sr ? sr->spriteSize().y : 0.f;
}

// ---- Set-up --------------------------------------------------------------------------------------------

void Player::Awake() {
    m_animator = GetComponent<engine::Animator>();
    m_RigidBody = GetComponent<engine::Rigidbody2D>();
    CollectColliders();
    // Also before the first frame (Start): a player switched off by a death ball before her Start must still be
    // found by it.
    ProclamePlayer();
}

void Player::Start() {
    m_ControlMode = static_cast<ControlMode>(AutoSaveController::SharedInstance().GetControlType());
    ProclamePlayer();

    if (m_RigidBody) m_InitGravity = m_RigidBody->gravityScale();
    m_FallLimit = engine::FindWithTag("FallLimit");

    // Wipes whatever was set in the run-time state before Start, a control block included, so the
    // assignments below have to come after it.
    m_PlayerPrivateProperties = PlayerPrivateProperties{};
    auto& priv = m_PlayerPrivateProperties;
    priv.m_IsDirectionRight = m_PlayerPublicProperties.m_StartRight;
    if (m_PlayerPublicProperties.m_StartRight) {
        if (m_TriggersAndColliders.m_RightTrigger) m_TriggersAndColliders.m_RightTrigger->SetSwitchedOn(true);
        if (m_TriggersAndColliders.m_LeftTrigger) m_TriggersAndColliders.m_LeftTrigger->SetSwitchedOn(false);
    }

    engine::SpriteRenderer* sr = GetComponent<engine::SpriteRenderer>();
    if (!sr) sr = GetComponentInChildren<engine::SpriteRenderer>(true);
    priv.m_SpriteRenderer = sr;
    // The sprite is drawn facing right, hence the flip when she starts to the left.
    if (sr) sr->SetFlipX(!priv.m_IsDirectionRight);
    SetAnimBool("Blocked", isBlocked());

    priv.m_ActualVelocity = m_PlayerPublicProperties.m_Velocity;
    // Has to be recorded before an intro moves her to its entry point, because EndIntro puts her
    // back at this position.
    m_IntroProperties.m_InitPosition = transform().position();
    priv.m_InitialSlideVelocity = m_PlayerPublicProperties.m_SlideVelocity;
    m_TriggersAndColliders.SetPlayer2Triggers(this);
}

void Player::OnEnable() {
    SetAnimBool("CanDoubleJump", m_PlayerHabilities.m_DoubleJump);
    // Die returns at once while this flag is set, so a player switched back on with it still
    // raised could not die again.
    m_PlayerPrivateProperties.m_Dying = false;
}

void Player::ProclamePlayer() {
    // The latest caller wins. OnDestroy clears the entry only if it still names the player being
    // destroyed.
    if (LogicGame::SharedInstance) LogicGame::SharedInstance->m_Player = this;
}

// ---- Per frame and per physics step --------------------------------------------------------------------

void Player::Update() {
    if (engine::Time::timeScale() <= 0.f) return;
    // Blocks input only: she keeps running and can still fall to her death, since movement does
    // not look at this flag.
    if (!m_PlayerPrivateProperties.m_ControlBlocked) {
        if (OwnInputManager* input = OwnInputManager::sharedInstance) {
            if (input->OnTouch()) OnTouch();
            if (input->UpInteraction()) Interact(InteractionType::UpInteraction, true);
            if (input->DownInteraction()) Interact(InteractionType::DownInteraction, true);
        }
    }
    // In slow motion the physics steps are too far apart to move her smoothly; she moves with the frames instead.
    if (m_PlayerPrivateProperties.m_isSlowMotioning) StepMovement();
}

void Player::FixedUpdate() {
    // The slow-motion test is the reverse of the one in Update, so she is not stepped by both.
    if (engine::Time::timeScale() <= 0.f || m_PlayerPrivateProperties.m_isSlowMotioning) return;
    StepMovement();
}

void Player::StepMovement() {
    // Move goes first because climbing and sliding build on it, and the fall check last so that it
    // judges the position this step produced.
    Move();
    ClimbAndSlide();
    CheckFall();
}

// ---- Properties ----------------------------------------------------------------------------------------

void Player::SetGrounded(bool _value) {
    if (_value) SetGroundedTrue();
    else StartGhostJumpCoroutine();
}

bool Player::isJumping() const { return AnimBool("isJumping"); }

void Player::SetDoubleJumpDone(bool _value) {
    // Only the reset is passed to the animator here; its "DoubleJumpDone" bool is raised by
    // DoubleJumpAnimation when the double-jump state begins.
    m_DoubeJumpDone = _value;
    if (!_value) SetAnimBool("DoubleJumpDone", false);
}

engine::Animator* Player::animator() const { return m_animator.get(); }
void Player::SetAnimator(engine::Animator* _animator) { m_animator = _animator; }

void Player::ResetVelocity() {
    // Discards any speed set by ChangeVelocity. With the default tuning she gets 10 during a power
    // slide and 1 otherwise.
    m_PlayerPrivateProperties.m_ActualVelocity =
        AnimBool("PowerSliding") ? m_PlayerPublicProperties.m_DuckVelocity : m_PlayerPublicProperties.m_Velocity;
}

void Player::ActivateHabilites(bool _jump, bool _walljump, bool _doublejump, bool _climb, bool _duck) {
    m_PlayerHabilities.m_Jump = _jump;
    m_PlayerHabilities.m_WallJump = _walljump;
    m_PlayerHabilities.m_DoubleJump = _doublejump;
    m_PlayerHabilities.m_Climb = _climb;
    m_PlayerHabilities.m_Duck = _duck;
    // Double jump is the one ability mirrored into the animator here, so changing its field
    // directly would leave "CanDoubleJump" stale until OnEnable runs again.
    SetAnimBool("CanDoubleJump", m_PlayerHabilities.m_DoubleJump);
}

// ---- Running and facing --------------------------------------------------------------------------------

void Player::Move() {
    const auto& priv = m_PlayerPrivateProperties;
    // m_Active starts out false, so she stands still until something activates her.
    if (!priv.m_Active || isBlocked() || priv.m_IsEndSliding) {
        SetAnimBool("Move", false);
        return;
    }
    Run();
}

// Has no checks of its own; WalkIntroRoutine relies on this to walk her in while Move would still
// refuse. At speed 2, facing left, a 0.02 s step asks for a shift of -0.04 in x.
void Player::Run() {
    SetAnimBool("Move", true);
    const float dir = m_PlayerPrivateProperties.m_IsDirectionRight ? 1.f : -1.f;
    transform().Translate(glm::vec3(dir, 0.f, 0.f) * m_PlayerPrivateProperties.m_ActualVelocity * engine::Time::deltaTime());
}

void Player::ChangeDirection() {
    auto& priv = m_PlayerPrivateProperties;
    // Flipped first, because the sprite and both trigger switches are derived from the new value;
    // exactly one side is asked to be on afterwards.
    priv.m_IsDirectionRight = !priv.m_IsDirectionRight;
    if (engine::SpriteRenderer* sr = priv.m_SpriteRenderer.get()) sr->SetFlipX(!priv.m_IsDirectionRight);
    if (m_TriggersAndColliders.m_RightTrigger) m_TriggersAndColliders.m_RightTrigger->SetSwitchedOn(priv.m_IsDirectionRight);
    if (m_TriggersAndColliders.m_LeftTrigger) m_TriggersAndColliders.m_LeftTrigger->SetSwitchedOn(!priv.m_IsDirectionRight);
    SetAnimBool("Blocked", isBlocked());
}

glm::vec2 Player::BottomPosition() const { return glm::vec2(transform().position()); }

// Measured up from the transform, which sits at her feet. A sprite 2 units high at scale 0.5 has
// its middle 0.5 above that point and its top 1 above it.
glm::vec2 Player::MiddlePosition() const {
    return BottomPosition() + glm::vec2(0.f, SpriteHeight() * 0.5f * transform().lossyScale().y);
}

glm::vec2 Player::TopPosition() const { return BottomPosition() + glm::vec2(0.f, SpriteHeight() * transform().lossyScale().y); }

engine::ParticleSystem* Player::ShotParticles(const std::string& _name) { return ShotParticles(_name, transform().position()); }

engine::ParticleSystem* Player::ShotParticles(const std::string& _name, const glm::vec3& _position) {
    // Null without an effect manager, so callers have to check the result before using it.
    return EffectManager::sharedInstance ? EffectManager::sharedInstance->ShotEffect(_name, _position) : nullptr;
}

engine::ParticleSystem* Player::ShotDirectionalParticles(const std::string& _name) {
    return ShotDirectionalParticles(_name, transform().position());
}

engine::ParticleSystem* Player::ShotDirectionalParticles(const std::string& _name, const glm::vec3& _position) {
    engine::ParticleSystem* ps = ShotParticles(_name, _position);
    // Only a player facing right needs the half turn, so these effects are expected to point left
    // as made.
    if (ps && m_PlayerPrivateProperties.m_IsDirectionRight) ps->transform().Rotate(glm::vec3(0.f, -180.f, 0.f));
    return ps;
}

void Player::AddObserver(Observer* _observer) {
    // Null is ignored, but the same observer added twice is stored twice.
    if (_observer) m_observers.emplace_back(_observer);
}

void Player::RemoveObserver(Observer* _observer) {
    // Removes every entry for this observer and also sweeps out references that have become empty.
    std::erase_if(m_observers, [_observer](const engine::Ref<Observer>& _r) { return !_r || _r.get() == _observer; });
}

void Player::EnterMoveAnimation() {
    if (!EffectManager::sharedInstance) return;
    engine::ParticleSystem* dust = EffectManager::sharedInstance->GetEffect("Run");
    if (!dust) return;
    FaceEffect(*dust, false);
    // Parented before the offset is set, because a local position is measured from the parent;
    // this is also what carries the dust along with her.
    dust->transform().SetParent(&transform(), true);
    // Facing right puts the dust at x = -0.1, facing left at +0.1.
    const float behind = m_PlayerPrivateProperties.m_IsDirectionRight ? -1.f : 1.f;
    dust->transform().SetLocalPosition(glm::vec3(behind * 0.1f, 0.f, 0.f));
    dust->Play();
    // Remembered so that ExitMoveAnimation can stop it and RemoveParticles can clear it.
    m_ParticlesSystem.emplace_back(dust);
}

void Player::ExitMoveAnimation() {
    while (!m_ParticlesSystem.empty()) {
        // A copy is needed, since pop_back destroys the element. Empty references are dropped
        // without a stop call.
        engine::Ref<engine::ParticleSystem> last = m_ParticlesSystem.back();
        m_ParticlesSystem.pop_back();
        if (last) EffectManager::StopSystem(last.get(), false);
    }
}

}  // namespace ozla
