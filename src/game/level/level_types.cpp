// Registers the level objects (and the stage's platform registry) with the type registry.
#include "engine/core/registry.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "game/level/abilities_sphere.hpp"
#include "game/level/cinematic_dissolve_effect.hpp"
#include "game/level/cycle_offset.hpp"
#include "game/shared/shared_types.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/shared/drag_object.hpp"
#include "game/level/floating_movement.hpp"
#include "game/shared/interactable.hpp"
#include "game/level/light_dissolve_controller.hpp"
#include "game/level/stage_camera.hpp"
#include "game/level/on_trigger_event.hpp"
#include "game/level/trap.hpp"
#include "game/level/traps_dissolve_effect.hpp"
#include "game/progress/platform_manager.hpp"

namespace ozla {

// Fills the registry in one pass: each AddComponent or AddStruct chain ties strings to member
// pointers. The compiler checks the pointer but not the string, so a renamed member breaks the
// build here while a mistyped string goes through. A new member stays unknown to the registry
// until it gets its own entry. DissolveObserver and OnDestroyNotifier are not entered here; they
// are attached by code during play.
void RegisterLevelTypes() {
    auto& r = engine::TypeRegistry::Get();
    // The numbers are written by hand, so adding or renumbering a direction in the enum calls for
    // the same change here. A pair out of step would give a platform another sweep with no compile
    // error.
    r.AddEnum<DissolveDirection>({{"left_to_right", 0}, {"right_to_left", 1}, {"bottom_to_top", 2}, {"top_to_bottom", 3}});

    // Settings and running state are entered side by side: m_DissolveSpeed and m_NoiseStrengths,
    // but also m_start, m_timer and m_firstTime. m_OnDisolveUpdateAction is not among them, as a
    // DissolveObserver fills it at run time. DissolvePos and topPosition, which SideTrigger calls
    // directly, are not listed as operations.
    r.AddComponent<DissolveEffectTriggerNew>("DissolveEffectTriggerNew")
        .Field("m_ManuallyTriggerEffect", &DissolveEffectTriggerNew::m_ManuallyTriggerEffect)
        .Field("m_dissolveDirection", &DissolveEffectTriggerNew::m_dissolveDirection)
        .Field("m_DissolveSpeed", &DissolveEffectTriggerNew::m_DissolveSpeed)
        .Field("m_Factor", &DissolveEffectTriggerNew::m_Factor)
        .Field("m_timeToDisappear", &DissolveEffectTriggerNew::m_timeToDisappear)
        .Field("m_timeToDisappear2", &DissolveEffectTriggerNew::m_timeToDisappear2)
        .Field("m_currentValue", &DissolveEffectTriggerNew::m_currentValue)
        .Field("m_start", &DissolveEffectTriggerNew::m_start)
        .Field("m_timer", &DissolveEffectTriggerNew::m_timer)
        .Field("m_timer2", &DissolveEffectTriggerNew::m_timer2)
        .Field("m_initialValue", &DissolveEffectTriggerNew::m_initialValue)
        .Field("m_finalValue", &DissolveEffectTriggerNew::m_finalValue)
        .Field("m_AuxFinalValue", &DissolveEffectTriggerNew::m_AuxFinalValue)
        .Field("m_renderer", &DissolveEffectTriggerNew::m_renderer)
        .Field("m_collider", &DissolveEffectTriggerNew::m_collider)
        .Field("m_Triggerable", &DissolveEffectTriggerNew::m_Triggerable)
        .Field("m_SpriteRenderer", &DissolveEffectTriggerNew::m_SpriteRenderer)
        .Field("m_ColliderDifference", &DissolveEffectTriggerNew::m_ColliderDifference)
        .Field("m_ColliderOffset", &DissolveEffectTriggerNew::m_ColliderOffset)
        .Field("m_NoiseStrengths", &DissolveEffectTriggerNew::m_NoiseStrengths)
        .Field("m_childTransform", &DissolveEffectTriggerNew::m_childTransform)
        .Field("m_firstTime", &DissolveEffectTriggerNew::m_firstTime)
        .Field("m_DestroyAtEnd", &DissolveEffectTriggerNew::m_DestroyAtEnd)
        .Field("m_OnEndDissolveEvent", &DissolveEffectTriggerNew::m_OnEndDissolveEvent)
        .Op("TriggerEffect", &DissolveEffectTriggerNew::TriggerEffect)
        .Op("ChangeDissolveSpeed", &DissolveEffectTriggerNew::ChangeDissolveSpeed)
        .Op("ResetMaterial", &DissolveEffectTriggerNew::ResetMaterial)
        .Op("ResizeCollider", &DissolveEffectTriggerNew::ResizeCollider)
        .Op("SetColorBaseAsSpriteRendererColor", &DissolveEffectTriggerNew::SetColorBaseAsSpriteRendererColor)
        .Op("triggerable", &DissolveEffectTriggerNew::triggerable);

    r.AddComponent<DissolveContactRelay>("DissolveContactRelay").Field("m_Target", &DissolveContactRelay::m_Target);

    // Spelling differs from the platform above: m_InitialValue, m_FinalValue and m_TimeToDisappear
    // here, m_initialValue, m_finalValue and m_timeToDisappear there, so entries copied between
    // the two blocks do not compile unchanged. There is a single timer and no direction, collider
    // or edge sprite entry.
    r.AddComponent<TrapsDissolveEffect>("TrapsDissolveEffect")
        .Field("m_InitialValue", &TrapsDissolveEffect::m_InitialValue)
        .Field("m_CurrentValue", &TrapsDissolveEffect::m_CurrentValue)
        .Field("m_FinalValue", &TrapsDissolveEffect::m_FinalValue)
        .Field("m_TimeToDisappear", &TrapsDissolveEffect::m_TimeToDisappear)
        .Field("m_NoiseStrengths", &TrapsDissolveEffect::m_NoiseStrengths)
        .Field("m_DissolveSpeed", &TrapsDissolveEffect::m_DissolveSpeed)
        .Field("m_SpriteRenderer", &TrapsDissolveEffect::m_SpriteRenderer)
        .Field("m_start", &TrapsDissolveEffect::m_start)
        .Field("m_timer", &TrapsDissolveEffect::m_timer)
        .Field("m_OnEndDissolveEvent", &TrapsDissolveEffect::m_OnEndDissolveEvent)
        .Op("TriggerEffect", &TrapsDissolveEffect::TriggerEffect)
        .Op("ResetMaterial", &TrapsDissolveEffect::ResetMaterial);

    // Mirrors the platform's entries without m_Factor, m_Triggerable and m_OnEndDissolveEvent, and
    // without the ChangeDissolveSpeed and triggerable operations. It is a separate chain with no
    // Base call, so a field added to the platform does not appear here by itself.
    r.AddComponent<CinematicDissolveEffect>("CinematicDissolveEffect")
        .Field("m_ManuallyTriggerEffect", &CinematicDissolveEffect::m_ManuallyTriggerEffect)
        .Field("m_dissolveDirection", &CinematicDissolveEffect::m_dissolveDirection)
        .Field("m_DissolveSpeed", &CinematicDissolveEffect::m_DissolveSpeed)
        .Field("m_timeToDisappear", &CinematicDissolveEffect::m_timeToDisappear)
        .Field("m_timeToDisappear2", &CinematicDissolveEffect::m_timeToDisappear2)
        .Field("m_currentValue", &CinematicDissolveEffect::m_currentValue)
        .Field("m_start", &CinematicDissolveEffect::m_start)
        .Field("m_timer", &CinematicDissolveEffect::m_timer)
        .Field("m_timer2", &CinematicDissolveEffect::m_timer2)
        .Field("m_initialValue", &CinematicDissolveEffect::m_initialValue)
        .Field("m_finalValue", &CinematicDissolveEffect::m_finalValue)
        .Field("m_AuxFinalValue", &CinematicDissolveEffect::m_AuxFinalValue)
        .Field("m_renderer", &CinematicDissolveEffect::m_renderer)
        .Field("m_collider", &CinematicDissolveEffect::m_collider)
        .Field("m_SpriteRenderer", &CinematicDissolveEffect::m_SpriteRenderer)
        .Field("m_ColliderDifference", &CinematicDissolveEffect::m_ColliderDifference)
        .Field("m_ColliderOffset", &CinematicDissolveEffect::m_ColliderOffset)
        .Field("m_NoiseStrengths", &CinematicDissolveEffect::m_NoiseStrengths)
        .Field("m_childTransform", &CinematicDissolveEffect::m_childTransform)
        .Field("m_firstTime", &CinematicDissolveEffect::m_firstTime)
        .Field("m_DestroyAtEnd", &CinematicDissolveEffect::m_DestroyAtEnd)
        .Op("TriggerEffect", &CinematicDissolveEffect::TriggerEffect)
        .Op("ResetMaterial", &CinematicDissolveEffect::ResetMaterial)
        .Op("ResizeCollider", &CinematicDissolveEffect::ResizeCollider)
        .Op("SetColorBaseAsSpriteRendererColor", &CinematicDissolveEffect::SetColorBaseAsSpriteRendererColor);

    // Entered as a struct, not a component: a record held as data rather than something attached
    // to an entity. Its strings repeat the members' spelling exactly, m_ColliderSizeDiference
    // included.
    r.AddStruct<TrapBoxCollider>("TrapBoxCollider")
        .Field("m_BoxCollider", &TrapBoxCollider::m_BoxCollider)
        .Field("m_Offset", &TrapBoxCollider::m_Offset)
        .Field("m_ColliderSizeDiference", &TrapBoxCollider::m_ColliderSizeDiference)
        .Field("m_YPropOffset", &TrapBoxCollider::m_YPropOffset)
        .Field("m_ColliderYSizeProportion", &TrapBoxCollider::m_ColliderYSizeProportion);
    r.AddComponent<Trap>("Trap")
        .Field("m_TrapBoxColliders", &Trap::m_TrapBoxColliders)
        .Field("m_SpriteRenderer", &Trap::m_SpriteRenderer)
        .Op("ResizeCollider", &Trap::ResizeCollider);

    // LightDissolveController reads this once, in Start, and writes 1 or 0 to the material; a
    // value set later does not reach the sprite.
    r.AddComponent<LightDissolveController>("LightDissolveController").Field("m_ApplyLight", &LightDissolveController::m_ApplyLight);

    // m_Block decides whether an entity tagged Interact acts as a wall: with it set, SideTrigger
    // counts the contact and can block the heroine; without it, the contact leaves her unblocked.
    r.AddComponent<Interactable>("Interactable")
        .Field("m_Block", &Interactable::m_Block)
        .Field("m_RigidBody", &Interactable::m_RigidBody);
    // Base links the Interactable entry made just above, so m_Block and m_RigidBody are not
    // repeated. m_Done is entered too: if it is already true together with m_DestroyAtEnd, the
    // event never fires, while with m_DestroyAtEnd false it is ignored.
    r.AddComponent<OnTriggerEvent>("OnTriggerEvent")
        .Base<Interactable>()
        .Field("m_Event", &OnTriggerEvent::m_Event)
        .Field("m_DestroyAtEnd", &OnTriggerEvent::m_DestroyAtEnd)
        .Field("m_Done", &OnTriggerEvent::m_Done);
    // No fields to enter; its presence on an entity is what SideTrigger looks for to answer
    // CanDrag.
    r.AddComponent<DragObject>("DragObject");

    // Start overwrites m_PivotePosition and m_InitPosition with the entity's position, so values
    // given to them earlier are lost. m_Velocity and m_Magnitude are read afresh every frame. The
    // wave multiplies all elapsed time by m_Velocity, so a change in play shifts the phase: after
    // 10 seconds, going from 1 to 2 takes the sine's argument from 10 to 20.
    r.AddComponent<FloatingMovement>("FloatingMovement")
        .Field("m_Velocity", &FloatingMovement::m_Velocity)
        .Field("m_Magnitude", &FloatingMovement::m_Magnitude)
        .Field("m_PivotePosition", &FloatingMovement::m_PivotePosition)
        .Field("m_InitPosition", &FloatingMovement::m_InitPosition);
    r.AddComponent<CycleOffset>("CycleOffset").Field("m_Offset", &CycleOffset::m_Offset);
    r.AddComponent<CycleOffsetController>("CycleOffsetController");
    r.AddComponent<StageCamera>("StageCamera")
        .Field("m_HeadRoom", &StageCamera::m_HeadRoom)
        .Field("m_FootRoom", &StageCamera::m_FootRoom)
        .Field("m_SideRoom", &StageCamera::m_SideRoom)
        .Field("m_Ease", &StageCamera::m_Ease)
        .Field("m_Edge", &StageCamera::m_Edge);
    r.AddComponent<AbilitiesSphere>("AbilitiesSphere")
        .Field("m_PossiblePowersSprites", &AbilitiesSphere::m_PossiblePowersSprites)
        .Field("m_ParticleSystemRenderer", &AbilitiesSphere::m_ParticleSystemRenderer)
        .Field("GoUpDistance", &AbilitiesSphere::GoUpDistance)
        .Field("GoUpTime", &AbilitiesSphere::GoUpTime)
        .Field("WaitTime", &AbilitiesSphere::WaitTime)
        .Field("GoToPointTime", &AbilitiesSphere::GoToPointTime);

    // Its header lives under game/progress, not game/level, yet this is where it is entered.
    r.AddComponent<PlatformManager>("PlatformManager")
        .Field("m_OnEndEvent", &PlatformManager::m_OnEndEvent)
        .Field("m_WaitingTime", &PlatformManager::m_WaitingTime)
        .Op("isEnd", &PlatformManager::isEnd)
        .Op("EndLevel", &PlatformManager::EndLevel);
}

}  // namespace ozla
