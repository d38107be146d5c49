// Walls, climbing, wall jumps and the power slide.
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/particle_system.hpp"
#include "game/effects/effect_manager.hpp"
#include "game/level/side_trigger.hpp"
#include "game/level/top_sliding_trigger.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"
#include "game/support/our_maths.hpp"

namespace ozla {

namespace {

// Without an input manager this reads as nothing remembered, so the replaying callers need no
// check of their own.
InteractionType Remembered() {
    return OwnInputManager::sharedInstance ? OwnInputManager::sharedInstance->GetLastInteraction() : InteractionType::NullInteraciton;
}

// On a wall she hangs with gravity off and her horizontal position held; elsewhere only rotation is held.
void HoldOnWall(engine::Rigidbody2D& _rb) {
    _rb.SetGravityScale(0.f);
    _rb.SetConstraints(engine::kFreezePositionX | engine::kFreezeRotation);
}

// Undoes HoldOnWall. The gravity has to be passed in because HoldOnWall overwrites the body's
// scale with 0 and keeps no copy.
void ReleaseFromWall(engine::Rigidbody2D& _rb, float _gravity) {
    _rb.SetConstraints(engine::kFreezeRotation);
    _rb.SetGravityScale(_gravity);
}

void ScaleHeight(SideTrigger* _trigger, float _factor) {
    if (_trigger) OurMaths::ScaleTransform(_trigger->transform(), glm::vec3(1.f, _factor, 1.f));
}

}  // namespace

void Player::CollectColliders() {
    std::vector<engine::Ref<engine::Collider2D>> own;
    for (engine::Collider2D* c : entity().GetComponents<engine::Collider2D>()) own.emplace_back(c);
    m_TriggersAndColliders.SetColliders(std::move(own));
}

// Only a wall on the side she faces counts: with m_RightBlocked set and her facing left, the
// result is false. A turn can therefore change the answer without any contact changing.
bool Player::isBlocked() const {
    const auto& priv = m_PlayerPrivateProperties;
    return (priv.m_LeftBlocked && !priv.m_IsDirectionRight) || (priv.m_RightBlocked && priv.m_IsDirectionRight);
}

bool Player::canSlideOrClimb() const {
    const SideTrigger* t = FacingTrigger();
    return t && t->CanDrag();
}

// These three states are read straight from the animator's bools, so setting WallSlide, Climb or
// PowerSliding steers her movement as well as her picture.
bool Player::isSliding() const { return AnimBool("WallSlide"); }
bool Player::isClimbing() const { return AnimBool("Climb"); }
bool Player::isPowerSliding() const { return AnimBool("PowerSliding"); }

void Player::Block(bool _right) {
    auto& priv = m_PlayerPrivateProperties;
    (_right ? priv.m_RightBlocked : priv.m_LeftBlocked) = true;
    // Contact behind her is recorded, but has no further effect while she faces away from it.
    if (!isBlocked()) return;
    SetAnimBool("Blocked", true);
    if (!priv.m_IsGrounded) {
        priv.m_IsEndSliding = true;
        // The slide starts here even if she is rising or the wall cannot be dragged on.
        // ClimbAndSlide checks both and ends it if they do not fit.
        if (!isSliding()) SetSliding(true);
    }
    // A tap that found no jump becomes a wall jump here, a remembered upward swipe a climb.
    Interact(Remembered(), false);
}

void Player::UnBlock(bool _right) {
    auto& priv = m_PlayerPrivateProperties;
    (_right ? priv.m_RightBlocked : priv.m_LeftBlocked) = false;
    if (isBlocked()) return;
    SetAnimBool("Blocked", false);
    SetClimbing(false);
    // On the ground the end-of-slide mark is cleared. In the air the mark stays and only a running
    // slide is ended.
    if (priv.m_IsGrounded) priv.m_IsEndSliding = false;
    else if (isSliding()) SetSliding(false);
}

void Player::SetSliding(bool _value) {
    // Leaving early on a repeated call keeps the sparks from being attached and started again.
    if (isSliding() == _value) return;
    engine::Rigidbody2D* rb = m_RigidBody.get();
    if (_value) {
        SetAnimBool("WallSlide", true);
        if (rb) {
            HoldOnWall(*rb);
            const float vy = rb->velocity().y;
            // Upward speed is kept and a fall is cut: 3 stays 3, while -5 becomes 0. From then on
            // ClimbAndSlide moves her down, not physics.
            rb->SetVelocity(glm::vec2(0.f, vy > 0.f ? vy : 0.f));
            rb->SetAngularVelocity(0.f);
        }
        m_PlayerPrivateProperties.m_IsEndSliding = true;
        SideTrigger* wallSide = FacingTrigger();
        if (EffectManager::sharedInstance && wallSide)
            if (engine::ParticleSystem* sparks = EffectManager::sharedInstance->GetEffect("SlideDown")) {
                wallSide->AddChild(sparks);
                FaceEffect(*sparks, false);
                sparks->Play();
            }
    } else {
        SetAnimBool("WallSlide", false);
        if (rb) ReleaseFromWall(*rb, m_InitGravity);
        // Both sides are cleared because she may have turned since the slide began, as WallJump
        // does before it ends the slide.
        if (m_TriggersAndColliders.m_RightTrigger) m_TriggersAndColliders.m_RightTrigger->RemoveAllChilds(false);
        if (m_TriggersAndColliders.m_LeftTrigger) m_TriggersAndColliders.m_LeftTrigger->RemoveAllChilds(false);
    }
}

bool Player::StartClimb() {
    if (!m_PlayerHabilities.m_Climb || !canSlideOrClimb()) return false;
    SetClimbing(true);
    return true;
}

void Player::SetClimbing(bool _value) {
    // The Climb bool is the climbing state itself, so without an animator there is no state to
    // change.
    if (!m_animator || isClimbing() == _value) return;
    engine::Rigidbody2D* rb = m_RigidBody.get();
    if (_value) {
        SetAnimBool("Climb", true);
        // This has to come before HoldOnWall. Ending a slide restores gravity and frees her
        // horizontal position, which would undo the hold if done afterwards.
        SetSliding(false);
        if (rb) {
            HoldOnWall(*rb);
            rb->SetVelocity(glm::vec2(0.f));
            rb->SetAngularVelocity(0.f);
        }
        m_PlayerPrivateProperties.m_IsEndSliding = true;
        SideTrigger* wallSide = FacingTrigger();
        if (EffectManager::sharedInstance && wallSide)
            if (engine::ParticleSystem* dust = EffectManager::sharedInstance->GetEffect("Climb")) {
                wallSide->AddChild(dust);
                FaceEffect(*dust, true);
                const float z = dust->transform().localPosition().z;
                // The offset is mirrored with her facing, 0.04 to the right and -0.04 to the left,
                // and the effect keeps its own depth.
                dust->transform().SetLocalPosition(glm::vec3(m_PlayerPrivateProperties.m_IsDirectionRight ? 0.04f : -0.04f, -0.18f, z));
                dust->Play();
            }
    } else {
        SetAnimBool("Climb", false);
        if (rb) ReleaseFromWall(*rb, m_InitGravity);
        if (m_TriggersAndColliders.m_RightTrigger) m_TriggersAndColliders.m_RightTrigger->RemoveAllChilds(true);
        if (m_TriggersAndColliders.m_LeftTrigger) m_TriggersAndColliders.m_LeftTrigger->RemoveAllChilds(true);
    }
}

void Player::ClimbAndSlide() {
    const float dt = engine::Time::deltaTime();
    const float vy = m_RigidBody ? m_RigidBody->velocity().y : 0.f;
    const bool airborne = !m_PlayerPrivateProperties.m_IsGrounded;
    if (isClimbing()) {
        // Gravity is off while she climbs, so the height comes from this step alone: a speed of 2
        // over a frame of 0.02 seconds moves her by 0.04.
        transform().Translate(glm::vec3(0.f, m_PlayerPublicProperties.m_ClimbSpeed * dt, 0.f));
    } else if (isSliding()) {
        // The slide ends as soon as she moves up (touching a wall while rising).
        if (airborne && canSlideOrClimb() && vy <= 0.f) transform().Translate(glm::vec3(0.f, -m_PlayerPublicProperties.m_SlideVelocity * dt, 0.f));
        else SetSliding(false);
    } else if (airborne && canSlideOrClimb() && vy < 0.f) {
        // Starting needs a real fall, below 0, whereas a running slide also accepts 0, because
        // SetSliding has stopped her fall by then.
        SetSliding(true);
    }
}

void Player::ResetSildeVelocity() { m_PlayerPublicProperties.m_SlideVelocity = m_PlayerPrivateProperties.m_InitialSlideVelocity; }

bool Player::WallJump() {
    if (!m_PlayerHabilities.m_WallJump) {
        // Jump has already set this trigger. Left set, it could play a jump animation for a jump
        // that never happened.
        if (engine::Animator* a = m_animator.get()) a->ResetTrigger("Jump");
        return false;
    }
    // Jump remembers a tap that fails here, and Block replays it when she touches the wall.
    if (!isBlocked()) return false;
    auto& priv = m_PlayerPrivateProperties;
    PlaySound("jump");
    PlaySound("walljump");
    // Must come before ChangeDirection, after which FacingTrigger looks to the other side.
    if (SideTrigger* wallSide = FacingTrigger()) wallSide->RemoveComponentsToPlatform();
    ChangeDirection();
    if (m_RigidBody) m_RigidBody->SetVelocity(glm::vec2(0.f));
    ResetVelocity();
    priv.m_IsWallJumping = true;
    // After the turn this asks about the opposite side. It is normally free, but in a gap so
    // narrow that both sides touch she is still blocked and the slide is kept.
    if (!isBlocked()) {
        priv.m_IsEndSliding = false;
        SetSliding(false);
    }
    // The wall is now behind her.
    if (SideTrigger* wallSide = BackTrigger()) ShotDirectionalParticles("JumpoffWall", wallSide->transform().position());
    // The impulse comes after the slide has ended, so a released body has its gravity and
    // horizontal freedom back when the force is applied.
    JumpImpulse();
    SetClimbing(false);
    return true;
}

bool Player::StartDuck() {
    if (!m_PlayerHabilities.m_Duck) return false;
    auto& priv = m_PlayerPrivateProperties;
    // Only the swipe that starts the duck is used up. Another one made during the slide stays in
    // memory, and ExitDuck replays it.
    if (!priv.m_IsDucking && OwnInputManager::sharedInstance) OwnInputManager::sharedInstance->SetLastInteraction(InteractionType::NullInteraciton);
    priv.m_IsDucking = true;
    SetAnimBool("PowerSliding", true);
    PlaySound("duck");
    StartRoutine(DuckCoroutine());
    return true;
}

engine::Routine Player::DuckCoroutine() {
    const double end = engine::Time::time() + m_PlayerPublicProperties.m_DuckTime;
    // At least m_DuckTime, and on for as long as something is over her head.
    for (;;) {
        const TopSlidingTrigger* top = m_TriggersAndColliders.m_TopSlidingTrigger.get();
        if (engine::Time::time() >= end && (!top || top->CanGetUp())) {
            // Only the flags change here. Speed, trigger heights and the upper collider are put
            // back by ExitDuck.
            m_PlayerPrivateProperties.m_IsDucking = false;
            SetAnimBool("PowerSliding", false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Has to be paired with ExitDuck: the speed, the side trigger heights, the upper collider and the
// top trigger's Active flag are changed here and restored there.
void Player::EnterDuck() {
    m_PlayerPrivateProperties.m_ActualVelocity = m_PlayerPublicProperties.m_DuckVelocity;
    ScaleHeight(m_TriggersAndColliders.m_RightTrigger.get(), m_PlayerPublicProperties.m_DuckSizeFactor);
    ScaleHeight(m_TriggersAndColliders.m_LeftTrigger.get(), m_PlayerPublicProperties.m_DuckSizeFactor);
    if (engine::Collider2D* up = m_TriggersAndColliders.UpCollider()) up->SetEnabled(false);
    if (TopSlidingTrigger* top = m_TriggersAndColliders.m_TopSlidingTrigger.get()) top->Active = true;
    // The skid effect hangs on the left trigger whichever way she faces, unlike the slide and
    // climb effects, which use the facing side.
    SideTrigger* left = m_TriggersAndColliders.m_LeftTrigger.get();
    if (EffectManager::sharedInstance && left)
        if (engine::ParticleSystem* skid = EffectManager::sharedInstance->GetEffect("Slide")) {
            left->AddChild(skid);
            skid->transform().SetLocalScale(glm::vec3(1.f));
            FaceEffect(*skid, true);
            skid->Play();
        }
}

void Player::ExitDuck() {
    if (m_TriggersAndColliders.m_RightTrigger) m_TriggersAndColliders.m_RightTrigger->RemoveAllChilds(false);
    if (m_TriggersAndColliders.m_LeftTrigger) m_TriggersAndColliders.m_LeftTrigger->RemoveAllChilds(false);
    SetAnimBool("PowerSliding", false);
    ResetVelocity();
    ScaleHeight(m_TriggersAndColliders.m_RightTrigger.get(), m_PlayerPublicProperties.m_InverseDuckSizeFactor);
    ScaleHeight(m_TriggersAndColliders.m_LeftTrigger.get(), m_PlayerPublicProperties.m_InverseDuckSizeFactor);
    if (engine::Collider2D* up = m_TriggersAndColliders.UpCollider()) up->SetEnabled(true);
    if (TopSlidingTrigger* top = m_TriggersAndColliders.m_TopSlidingTrigger.get()) top->Active = false;
    // The replay comes last, with PowerSliding off and the top trigger inactive, so a remembered
    // jump passes the headroom test in Jump.
    const InteractionType it = Remembered();
    if (it != InteractionType::NullInteraciton) Interact(it, false);
}

// Replays the memory without ending the slide itself. If the top trigger still counts something
// during an active slide, a remembered jump is refused and, being a replay, forgotten.
void Player::CanGetUPSliding() {
    const InteractionType it = Remembered();
    if (it != InteractionType::NullInteraciton) Interact(it, false);
}

}  // namespace ozla
