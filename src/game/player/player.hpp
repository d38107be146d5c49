#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/template_ref.hpp"
#include "game/shared/shared_types.hpp"

namespace engine {
class Animator;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace ozla {

class DissolveEffectTriggerNew;
class GroundTrigger;
class Observer;
class SideTrigger;
class TopSlidingTrigger;

/// Tuning from the scene data (speeds in units per second, times in seconds).
struct PlayerPublicProperties {
    float m_Velocity = 1.f;
    bool m_StartRight = true;
    float m_SlideVelocity = 1.f;
    float m_TimeInactivePostPush = 1.f;  // kept for scene data; no behaviour reads it
    float m_ClimbSpeed = 0.f;
    float m_DuckVelocity = 10.f;
    float m_DuckTime = 0.25f;
    float m_DuckSizeFactor = 0.5f;
    /// Must be 1 / m_DuckSizeFactor for the side triggers to get their height back after a duck.
    float m_InverseDuckSizeFactor = 1.f / 0.5f;
    float m_GhostJumpTime = 0.2f;
    float m_GhostSlideTime = 0.2f;
};

/// Run-time state, made afresh before her first frame.
struct PlayerPrivateProperties {
    bool m_IsGrounded = false;
    bool m_RightBlocked = false;
    bool m_LeftBlocked = false;
    bool m_Active = false;
    bool m_IsDirectionRight = true;
    bool m_IsEndSliding = false;
    engine::Ref<DissolveEffectTriggerNew> m_firstPlatform;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    bool m_IsJumping = false;
    bool m_RepeatJumping = false;
    bool m_IsWallJumping = false;
    bool m_IsDucking = false;
    float m_ActualVelocity = 1.f;
    bool m_isSlowMotioning = false;
    float m_InitialSlideVelocity = 1.f;
    bool m_ControlBlocked = false;
    bool m_Dying = false;
};

/// Her colliders and the four trigger volumes around her.
struct TriggersAndColliders {
    /// Her own body colliders: element 0 the upper one (off while ducking), element 1 the lower one.
    std::vector<engine::Ref<engine::Collider2D>> m_Colliders;
    engine::Ref<SideTrigger> m_RightTrigger;
    engine::Ref<SideTrigger> m_LeftTrigger;
    engine::Ref<GroundTrigger> m_GroundTrigger;
    engine::Ref<TopSlidingTrigger> m_TopSlidingTrigger;

    void SetColliders(std::vector<engine::Ref<engine::Collider2D>> _list) { m_Colliders = std::move(_list); }
    /// Hands the player to all four triggers.
    void SetPlayer2Triggers(class Player* _player);
    engine::Collider2D* UpCollider() const;
};

/// Where a stage's intro starts and ends.
struct IntroProperties {
    engine::Ref<engine::Entity> m_IntroPoint;
    glm::vec3 m_InitPosition{0.f};
    bool m_IntroStarted = false;
    engine::CallbackList m_OnEndIntroEvent;
};

/// Routine handles kept by key.
struct MyCoroutines {
    engine::RoutineHandle m_ActiveInCoroutine;
    std::map<int, engine::RoutineHandle> m_TouchesCoroutines;

    /// Stops and replaces an earlier handle under the key.
    void SetCoroutine(int _key, engine::RoutineHandle _handle);
    void StopMyCoroutine(int _key);
};

/// The heroine. An automatic runner: after the first tap she runs the way she faces; taps jump, double-jump and
/// wall-jump (the only way she turns), an upward swipe climbs the wall she is blocked by, a downward swipe ducks
/// into a power slide. Running, climbing and sliding move her transform; jumps are impulses on her body.
/// What she touches comes from her four trigger volumes.
class Player : public engine::Behaviour {
public:
    static ControlMode m_ControlMode;

    MyCoroutines m_Coroutines;
    engine::Ref<engine::Entity> m_FallLimit;
    IntroProperties m_IntroProperties;
    PlayerHabilities m_PlayerHabilities;
    PlayerPublicProperties m_PlayerPublicProperties;
    PlayerPrivateProperties m_PlayerPrivateProperties;
    TriggersAndColliders m_TriggersAndColliders;
    float m_JumpForce = 1.f;
    engine::Ref<engine::Rigidbody2D> m_RigidBody;
    std::vector<engine::Ref<engine::ParticleSystem>> m_ParticlesSystem;
    engine::RoutineHandle m_GhostJumpCoroutine;
    engine::TemplateRef m_DeathMovementPrefab;
    float m_InitGravity = 1.f;
    engine::Ref<engine::Animator> m_animator;
    engine::CallbackList m_IntroEvent;
    engine::CallbackList m_OnDeadEvent;
    std::vector<engine::Ref<Observer>> m_observers;
    bool m_DoubeJumpDone = false;

    // ---- Properties ----
    bool Grounded() const { return m_PlayerPrivateProperties.m_IsGrounded; }
    /// True lands her (SetGroundedTrue); false opens the late-jump window.
    void SetGrounded(bool _value);
    /// The "isJumping" animation bool (false without an animator).
    bool isJumping() const;
    bool DoubleJumpDone() const { return m_DoubeJumpDone; }
    void SetDoubleJumpDone(bool _value);
    bool isActive() const { return m_PlayerPrivateProperties.m_Active; }
    bool isDying() const { return m_PlayerPrivateProperties.m_Dying; }
    void SetDying(bool _value) { m_PlayerPrivateProperties.m_Dying = _value; }
    engine::Animator* animator() const;
    void SetAnimator(engine::Animator* _animator);
    engine::CallbackList& onDeadEvent() { return m_OnDeadEvent; }
    bool introStarted() const { return m_IntroProperties.m_IntroStarted; }
    void SetIntroStarted(bool _value) { m_IntroProperties.m_IntroStarted = _value; }

    void BlockControl() { m_PlayerPrivateProperties.m_ControlBlocked = true; }
    void UnblockControl() { m_PlayerPrivateProperties.m_ControlBlocked = false; }
    void Stop() { m_PlayerPrivateProperties.m_Active = false; }
    void Restart() { m_PlayerPrivateProperties.m_Active = true; }
    void ChangeVelocity(float _velocity) { m_PlayerPrivateProperties.m_ActualVelocity = _velocity; }
    /// Back to the running speed of the current move (power slide or normal).
    void ResetVelocity();
    void ActivateHabilites(bool _jump, bool _walljump, bool _doublejump, bool _climb, bool _duck);

    // ---- Taps, swipes and jumps (player_jump.cpp) ----
    void Interact(InteractionType _Type, bool _isInput);
    void OnTouch();
    void TouchToActivePlayer();
    void ActivePlayer();
    /// The jump decision; a tap that finds no jump to make is remembered for a moment.
    void Jump(bool _IsInput);
    /// Zeroes her vertical speed and pushes her up by m_JumpForce.
    void JumpImpulse();
    void StartGhostJumpCoroutine();
    /// Stops and forgets the late-jump routine.
    void StopGhostJumpCoroutine();
    /// Closes a running late-jump window, landing her or leaving her airborne.
    void StopGhostJumpCoroutine(bool _Grounded);
    void SetGroundedTrue();

    // ---- Running and facing (player.cpp) ----
    void ChangeDirection();
    void Move();
    void Run();
    void ProclamePlayer();
    glm::vec2 BottomPosition() const;
    glm::vec2 MiddlePosition() const;
    glm::vec2 TopPosition() const;
    engine::ParticleSystem* ShotParticles(const std::string& _name);
    engine::ParticleSystem* ShotParticles(const std::string& _name, const glm::vec3& _position);
    /// As ShotParticles, turned to face her way.
    engine::ParticleSystem* ShotDirectionalParticles(const std::string& _name);
    engine::ParticleSystem* ShotDirectionalParticles(const std::string& _name, const glm::vec3& _position);
    void AddObserver(Observer* _observer);
    void RemoveObserver(Observer* _observer);
    /// The running state's hook: dust behind her while she runs.
    void EnterMoveAnimation();
    void ExitMoveAnimation();

    // ---- Walls, climbing and ducking (player_walls.cpp) ----
    bool isBlocked() const;
    bool isRightBlocked() const { return m_PlayerPrivateProperties.m_RightBlocked; }
    bool isLeftBlocked() const { return m_PlayerPrivateProperties.m_LeftBlocked; }
    /// Something solid touches her right (true) or left side trigger.
    void Block(bool _right);
    void UnBlock(bool _right);
    /// A climbable wall touches the side trigger she faces.
    bool canSlideOrClimb() const;
    void SetSliding(bool _value);
    bool isSliding() const;
    bool isClimbing() const;
    void SetClimbing(bool _value);
    bool isPowerSliding() const;
    bool StartClimb();
    bool StartDuck();
    engine::Routine DuckCoroutine();
    /// The power-slide state's hooks.
    void EnterDuck();
    void ExitDuck();
    /// Headroom is back over a power slide.
    void CanGetUPSliding();
    bool WallJump();
    /// Climbing and sliding movement; after Move, at the same rate.
    void ClimbAndSlide();
    void ResetSildeVelocity();

    // ---- Intro, exit and death (player_intro_death.cpp) ----
    void StartIntro();
    void GotToIntroPosition();
    void WalkIntro();
    void JumpIntro();
    void NoIntro();
    void EndIntro();
    void ResetInitPosition();
    /// Fades her sprite out over `_TimeToVanish` seconds of game time.
    void Vanish(float _TimeToVanish);
    void Die();
    /// The death ball alone, without dying.
    void FakeDie();
    void RemoveParticles();
    /// Dies when she is below the fall limit.
    void CheckFall();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine GhostJumpRoutine();
    engine::Routine WalkIntroRoutine();
    engine::Routine JumpIntroRoutine();
    engine::Routine VanishRoutine(float _TimeToVanish);
    void SpawnDeathMovement();
    /// Her own body colliders, in component order (upper first).
    void CollectColliders();
    void StepMovement();
    void SetAnimBool(const char* _name, bool _value);
    bool AnimBool(const char* _name) const;
    void PlaySound(const char* _name) const;
    SideTrigger* FacingTrigger() const;
    SideTrigger* BackTrigger() const;
    /// Effects are mirrored by turning them about the depth axis; a negative x scale mirrors their particles.
    void FaceEffect(engine::ParticleSystem& _effect, bool _mirrorParticles) const;
    float SpriteHeight() const;
};

}  // namespace ozla
