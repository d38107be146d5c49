/*
 * Describes the player's data and callable methods to the engine by text name. One function fills
 * two shared registries: the type registry gets the control modes, the property records and two
 * components, and the hook registry gets the animation state hooks. Each field entry pairs a
 * string with a member pointer, so renaming a member in C++ does not change the name it is
 * registered under. The records are entered before Player, whose own fields group them.
 */
#include "game/player/player_types.hpp"

#include "engine/anim/state_hook.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/particle_system.hpp"
#include "game/level/ground_trigger.hpp"
#include "game/level/side_trigger.hpp"
#include "game/level/top_sliding_trigger.hpp"
#include "game/player/death_movement.hpp"
#include "game/player/player.hpp"
#include "game/player/player_animation_hooks.hpp"

namespace ozla {

void RegisterPlayerTypes() {
    auto& r = engine::TypeRegistry::Get();
    // The numbers are written out rather than taken from the position in the list, so the entries
    // can be reordered freely, but changing a number changes the mode its name stands for.
    r.AddEnum<ControlMode>({{"NULL", 0}, {"NORMAL", 1}, {"FULL_SLIDE", 2}, {"DOUBLE_SCREEN", 3}, {"DOUBLE_SCREEN_PANNED", 4}});

    // Jump tests m_Jump before it looks at a wall or a double jump, so with m_Jump off the
    // m_WallJump and m_DoubleJump switches have no effect there. m_Climb and m_Duck are tested
    // separately, in StartClimb and StartDuck.
    r.AddStruct<PlayerHabilities>("PlayerHabilities")
        .Field("m_WallJump", &PlayerHabilities::m_WallJump)
        .Field("m_Jump", &PlayerHabilities::m_Jump)
        .Field("m_DoubleJump", &PlayerHabilities::m_DoubleJump)
        .Field("m_Climb", &PlayerHabilities::m_Climb)
        .Field("m_Duck", &PlayerHabilities::m_Duck);

    using PP = PlayerPublicProperties;
    // Climb and slide speeds are multiplied by the frame time, and m_SlideVelocity is given as a
    // positive number for downward movement. EnterDuck applies m_DuckSizeFactor and ExitDuck
    // applies m_InverseDuckSizeFactor, so the two have to be changed together, for example 0.5
    // with 2.
    r.AddStruct<PP>("PlayerPublicProperties")
        .Field("m_Velocity", &PP::m_Velocity)
        .Field("m_StartRight", &PP::m_StartRight)
        .Field("m_SlideVelocity", &PP::m_SlideVelocity)
        .Field("m_TimeInactivePostPush", &PP::m_TimeInactivePostPush)
        .Field("m_ClimbSpeed", &PP::m_ClimbSpeed)
        .Field("m_DuckVelocity", &PP::m_DuckVelocity)
        .Field("m_DuckTime", &PP::m_DuckTime)
        .Field("m_DuckSizeFactor", &PP::m_DuckSizeFactor)
        .Field("m_InverseDuckSizeFactor", &PP::m_InverseDuckSizeFactor)
        .Field("m_GhostJumpTime", &PP::m_GhostJumpTime)
        .Field("m_GhostSlideTime", &PP::m_GhostSlideTime);

    // The jump and wall code tests the side and top triggers before using them. Without a top
    // trigger, DuckCoroutine ends the slide on time alone and Jump never finds the headroom
    // missing.
    r.AddStruct<TriggersAndColliders>("TriggersAndColliders")
        .Field("m_RightTrigger", &TriggersAndColliders::m_RightTrigger)
        .Field("m_LeftTrigger", &TriggersAndColliders::m_LeftTrigger)
        .Field("m_GroundTrigger", &TriggersAndColliders::m_GroundTrigger)
        .Field("m_TopSlidingTrigger", &TriggersAndColliders::m_TopSlidingTrigger);

    r.AddStruct<IntroProperties>("IntroProperties")
        .Field("m_IntroPoint", &IntroProperties::m_IntroPoint)
        .Field("m_InitPosition", &IntroProperties::m_InitPosition)
        .Field("m_IntroStarted", &IntroProperties::m_IntroStarted)
        .Field("m_OnEndIntroEvent", &IntroProperties::m_OnEndIntroEvent);

    // Field entries expose settings and Op entries expose methods. The running state in
    // m_PlayerPrivateProperties, such as m_Active and m_IsGrounded, is not listed, so it changes
    // through the methods and not through registered data.
    r.AddComponent<Player>("Player")
        .Field("m_PlayerHabilities", &Player::m_PlayerHabilities)
        .Field("m_PlayerPublicProperties", &Player::m_PlayerPublicProperties)
        .Field("m_TriggersAndColliders", &Player::m_TriggersAndColliders)
        .Field("m_IntroProperties", &Player::m_IntroProperties)
        .Field("m_JumpForce", &Player::m_JumpForce)
        .Field("m_DeathMovementPrefab", &Player::m_DeathMovementPrefab)
        .Field("m_IntroEvent", &Player::m_IntroEvent)
        .Field("m_OnDeadEvent", &Player::m_OnDeadEvent)
        .Op("ProclamePlayer", &Player::ProclamePlayer)
        .Op("Stop", &Player::Stop)
        .Op("Restart", &Player::Restart)
        .Op("ChangeVelocity", &Player::ChangeVelocity)
        .Op("ResetVelocity", &Player::ResetVelocity)
        .Op("ChangeDirection", &Player::ChangeDirection)
        .Op("BlockControl", &Player::BlockControl)
        .Op("UnblockControl", &Player::UnblockControl)
        .Op("ResetSildeVelocity", &Player::ResetSildeVelocity)
        .Op("StartIntro", &Player::StartIntro)
        .Op("GotToIntroPosition", &Player::GotToIntroPosition)
        .Op("WalkIntro", &Player::WalkIntro)
        .Op("JumpIntro", &Player::JumpIntro)
        .Op("NoIntro", &Player::NoIntro)
        .Op("EndIntro", &Player::EndIntro)
        .Op("ResetInitPosition", &Player::ResetInitPosition)
        .Op("Vanish", &Player::Vanish)
        .Op("Die", &Player::Die)
        .Op("FakeDie", &Player::FakeDie)
        .Op("RemoveParticles", &Player::RemoveParticles)
        .Op("OnTouch", &Player::OnTouch)
        .Op("ActivePlayer", &Player::ActivePlayer);

    r.AddComponent<DeathMovement>("DeathMovement")
        .Field("m_TimeUp", &DeathMovement::m_TimeUp)
        .Field("m_TimeStandBye", &DeathMovement::m_TimeStandBye)
        .Field("m_GoToPlayerTime", &DeathMovement::m_GoToPlayerTime)
        .Field("m_FirstTranslationDistance", &DeathMovement::m_FirstTranslationDistance)
        .Field("m_Particles", &DeathMovement::m_Particles);

    auto& hooks = engine::AnimHookRegistry::Get();
    // These six hooks are registered by name alone, without fields; the hooks after them also list
    // settings.
    hooks.Register<JumpAnimation>("JumpAnimation");
    hooks.Register<FullJumpAnimation>("FullJumpAnimation");
    hooks.Register<DoubleJumpAnimation>("DoubleJumpAnimation");
    hooks.Register<ContactAnimation>("ContactAnimation");
    hooks.Register<MoveAnimation>("MoveAnimation");
    hooks.Register<DuckAnimation>("DuckAnimation");
    hooks.Register<LosePowerAnimation>("LosePowerAnimation").Field("m_ParticlePrefab", &LosePowerAnimation::m_ParticlePrefab);
    hooks.Register<LastAnimation>("LastAnimation").Field("m_UnactiveObject", &LastAnimation::m_UnactiveObject);
    using G = GenerateParticlesAnimation;
    // The alias only shortens the member pointers. The registered name is the full one in the
    // string.
    hooks.Register<G>("GenerateParticlesAnimation")
        .Field("m_EffectName", &G::m_EffectName)
        .Field("m_Rotation", &G::m_Rotation)
        .Field("m_PositionDesp", &G::m_PositionDesp)
        .Field("m_Times", &G::m_Times)
        .Field("m_Desp", &G::m_Desp)
        .Field("m_OnEnter", &G::m_OnEnter)
        .Field("m_OnUpdate", &G::m_OnUpdate);
}

}  // namespace ozla
