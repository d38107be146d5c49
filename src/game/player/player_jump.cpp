// Taps, the jump decision, the grounded state and the late-jump window.
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/assist/game_settings.hpp"
#include "game/ghost/run_recorder.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/level/top_sliding_trigger.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"
#include "game/shared/screen_hooks.hpp"

namespace ozla {

namespace {

InteractionType Remembered() {
    return OwnInputManager::sharedInstance ? OwnInputManager::sharedInstance->GetLastInteraction() : InteractionType::NullInteraciton;
}

void Remember(InteractionType _it) {
    if (OwnInputManager::sharedInstance) OwnInputManager::sharedInstance->SetLastInteraction(_it);
}

}  // namespace

// Once the run is active, a tap in FULL_SLIDE gets through only as an unspent double jump in
// mid-air. In the other modes each tap goes to Jump, even one that cannot succeed, because Jump
// stores a failed tap for later.
void Player::OnTouch() {
    // The first tap of a stage only starts the run.
    if (!m_PlayerPrivateProperties.m_Active) {
        TouchToActivePlayer();
        return;
    }
    const bool onlyDoubleJump = m_ControlMode == ControlMode::FULL_SLIDE;
    const bool doubleJumpLeft =
        !Grounded() && !canSlideOrClimb() && m_PlayerHabilities.m_DoubleJump && !m_DoubeJumpDone;
    if (!onlyDoubleJump || doubleJumpLeft) Jump(true);
}

// Dissolves the HUD as well as starting the run. Calling ActivePlayer directly starts the run and
// leaves the HUD as it is.
void Player::TouchToActivePlayer() {
    if (StageHud::current) StageHud::current->StartDissolveHud();
    ActivePlayer();
}

void Player::ActivePlayer() {
    m_PlayerPrivateProperties.m_Active = true;
    // Her time runs from the first tap.
    RunRecorder::Begin(*this);
    if (DissolveEffectTriggerNew* first = m_PlayerPrivateProperties.m_firstPlatform.get()) first->TriggerEffect();
}

void Player::Interact(InteractionType _Type, bool _isInput) {
    const auto& priv = m_PlayerPrivateProperties;
    if (!priv.m_Active || priv.m_ControlBlocked) return;
    // Input is stored before it is tried, so an upward swipe made away from a wall is still there
    // for the next Block. Replays pass false and are not stored again.
    if (_isInput) Remember(_Type);
    switch (_Type) {
        case InteractionType::UpInteraction:
            if (isBlocked()) StartClimb();
            break;
        case InteractionType::DownInteraction:
            if (priv.m_IsGrounded) StartDuck();
            break;
        case InteractionType::JumpInteraction: Jump(_isInput); break;
        default: break;
    }
}

void Player::Jump(bool _IsInput) {
    auto& priv = m_PlayerPrivateProperties;
    const TopSlidingTrigger* top = m_TriggersAndColliders.m_TopSlidingTrigger.get();
    // While she slides under something, a tapped jump is refused and remembered below. ExitDuck
    // replays it once the top trigger is inactive, so this test no longer holds it back.
    const bool noHeadroom = isPowerSliding() && top && top->Active && top->m_Count > 0;
    bool success = false;
    if (m_PlayerHabilities.m_Jump && !noHeadroom) {
        if (engine::Animator* a = m_animator.get()) a->SetTrigger("Jump");
        bool doubleJump = false;
        // The first matching case decides: ground, then wall, then double jump. A grounded tap
        // with m_IsJumping already set does not fall through to the others; it counts as a failure
        // and is remembered.
        if (priv.m_IsGrounded) {
            if (!priv.m_IsJumping) {
                priv.m_IsJumping = true;
                ShotDirectionalParticles("Jump");
                JumpImpulse();
                success = true;
            }
        } else if (canSlideOrClimb()) {
            success = WallJump();
        } else if (m_PlayerHabilities.m_DoubleJump && !m_DoubeJumpDone) {
            SetAnimBool("DoDoubleJump", true);
            ShotParticles("DoubleJump");
            PlaySound("doublejump");
            JumpImpulse();
            m_DoubeJumpDone = true;
            success = true;
            doubleJump = true;
        }
        SetAnimBool("DoDoubleJump", doubleJump);
        // If the late-jump window is open, this ends it and makes her airborne at once, so the
        // next tap cannot be a second ground jump.
        StopGhostJumpCoroutine(false);
    }
    if (_IsInput) {
        // A success has already cleared the memory in JumpImpulse.
        if (!success) Remember(InteractionType::JumpInteraction);
    } else {
        // A replay gets one try: the memory is emptied even when the jump failed.
        Remember(InteractionType::NullInteraciton);
        priv.m_RepeatJumping = true;
    }
}

void Player::JumpImpulse() {
    PlaySound("jump");
    if (engine::Rigidbody2D* rb = m_RigidBody.get()) {
        // Every jump starts from zero vertical speed, whatever the fall it interrupts.
        rb->SetVelocity(glm::vec2(rb->velocity().x, 0.f));
        rb->AddForce(glm::vec2(0.f, m_JumpForce), engine::ForceMode2D::Impulse);
    }
    Remember(InteractionType::NullInteraciton);
}

void Player::SetGroundedTrue() {
    auto& priv = m_PlayerPrivateProperties;
    priv.m_IsEndSliding = false;
    if (isSliding()) SetSliding(false);
    priv.m_IsWallJumping = false;
    // A window left running would clear m_IsGrounded a moment after she landed.
    StopGhostJumpCoroutine();

    priv.m_IsGrounded = true;
    if (priv.m_Active) PlaySound("jumpdown");
    SetAnimBool("Grounded", true);
    SetAnimBool("WallSlide", false);

    // A remembered jump is made from the ground, so the jump flag has to be clear first.
    const InteractionType it = Remembered();
    if (it == InteractionType::JumpInteraction) {
        // Clearing the flag after Interact would wipe the value the new jump has just set.
        priv.m_IsJumping = false;
        Interact(it, false);
    } else {
        // m_IsGrounded is already true here, so a remembered downward swipe becomes a duck on
        // landing.
        Interact(it, false);
        priv.m_IsJumping = false;
    }
}

void Player::StartGhostJumpCoroutine() {
    if (!entity().activeInHierarchy() || m_GhostJumpCoroutine.IsRunning()) return;
    m_GhostJumpCoroutine = StartRoutine(GhostJumpRoutine());
}

engine::Routine Player::GhostJumpRoutine() {
    // The window is fixed when the routine starts: a m_GhostJumpTime of 0.1 with a factor of 1.5
    // gives 0.15 seconds.
    const double end = engine::Time::time() + m_PlayerPublicProperties.m_GhostJumpTime * GameSettings::Current().WindowFactor();
    // She still counts as grounded (a ground jump is possible) until the window closes.
    while (!isPowerSliding() && !isJumping() && !isBlocked() && engine::Time::time() < end) co_await engine::NextFrame{};
    m_PlayerPrivateProperties.m_IsGrounded = false;
    SetAnimBool("Grounded", false);
    StopGhostJumpCoroutine();
}

void Player::StopGhostJumpCoroutine() {
    // The member is emptied before Stop, so it no longer refers to the routine while that is being
    // stopped. GhostJumpRoutine also calls this as its own last step.
    engine::RoutineHandle h = std::move(m_GhostJumpCoroutine);
    m_GhostJumpCoroutine = {};
    h.Stop();
}

// Settles the grounded state along with the window, and does nothing when no window is open. The
// overload without an argument drops the window and leaves the flags alone.
void Player::StopGhostJumpCoroutine(bool _Grounded) {
    if (!m_GhostJumpCoroutine.IsRunning()) return;
    if (_Grounded) {
        SetGroundedTrue();
    } else {
        m_PlayerPrivateProperties.m_IsGrounded = false;
        SetAnimBool("Grounded", false);
        m_PlayerPrivateProperties.m_IsJumping = false;
    }
    StopGhostJumpCoroutine();
}

}  // namespace ozla
