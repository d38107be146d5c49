/*
 * Describes the trigger components to the engine's type registry by string name, with the base,
 * fields and callable ops of each. Observer goes in first, then BasicTrigger2D, which names it as
 * base, then the four triggers that build on BasicTrigger2D, so a base is always registered ahead
 * of the types that refer to it. The strings are separate from the C++ identifiers: renaming a
 * member leaves its registered name unchanged.
 */
#include "game/level/trigger_types.hpp"

#include "engine/core/registry.hpp"
#include "game/level/basic_trigger_2d.hpp"
#include "game/level/box_ground_trigger.hpp"
#include "game/level/dissolve_observer.hpp"
#include "game/level/ground_trigger.hpp"
#include "game/shared/interactable.hpp"
#include "game/shared/observer.hpp"
#include "game/level/on_destroy_notifier.hpp"
#include "game/level/side_trigger.hpp"
#include "game/level/slow_mo_trigger.hpp"
#include "game/level/top_sliding_trigger.hpp"
#include "game/player/player.hpp"

namespace ozla {

void RegisterTriggerTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.AddComponent<Observer>("Observer").Op("OnNotify", &Observer::OnNotify);
    // m_Player is listed here once; the triggers below that name this type as their base do not
    // list it again.
    r.AddComponent<BasicTrigger2D>("BasicTrigger2D").Base<Observer>().Field("m_Player", &BasicTrigger2D::m_Player);
    // Names no base, so it registers an m_Player of its own.
    r.AddComponent<BasicTrigger>("BasicTrigger").Field("m_Player", &BasicTrigger::m_Player);

    // RemoveAllChilds is not an op of BasicTrigger2D: the three triggers that offer it each bind
    // their own class's method.
    r.AddComponent<GroundTrigger>("GroundTrigger")
        .Base<BasicTrigger2D>()
        .Field("m_ForceGrounded", &GroundTrigger::m_ForceGrounded)
        .Op("ForceGrounded", &GroundTrigger::ForceGrounded)
        .Op("RemoveAllChilds", &GroundTrigger::RemoveAllChilds);

    r.AddComponent<SideTrigger>("SideTrigger")
        .Base<BasicTrigger2D>()
        .Field("m_IsRight", &SideTrigger::m_IsRight)
        .Field("m_SwitchedOn", &SideTrigger::m_SwitchedOn)
        .Op("RemoveAllChilds", &SideTrigger::RemoveAllChilds)
        .Op("KillParticles", &SideTrigger::KillParticles)
        .Op("AddComponentsToPlatform", &SideTrigger::AddComponentsToPlatform)
        .Op("RemoveComponentsToPlatform", &SideTrigger::RemoveComponentsToPlatform);

    r.AddComponent<TopSlidingTrigger>("TopSlidingTrigger")
        .Base<BasicTrigger2D>()
        .Field("Active", &TopSlidingTrigger::Active)
        .Op("RemoveAllChilds", &TopSlidingTrigger::RemoveAllChilds);

    r.AddComponent<SlowMoTrigger>("SlowMoTrigger")
        .Base<BasicTrigger2D>()
        .Field("m_tutorialPanel", &SlowMoTrigger::m_tutorialPanel)
        .Field("m_tutorialStandAlonePanel", &SlowMoTrigger::m_tutorialStandAlonePanel)
        .Field("m_EnterPowers", &SlowMoTrigger::m_EnterPowers)
        .Field("m_ExitPowers", &SlowMoTrigger::m_ExitPowers);

    // Registered by name alone, like OnDestroyNotifier: no base, field or op is declared for it.
    r.AddComponent<BoxGroundTrigger>("BoxGroundTrigger");
    r.AddComponent<OnDestroyNotifier>("OnDestroyNotifier");
    r.AddComponent<DissolveObserver>("DissolveObserver").Op("End", &DissolveObserver::End);
}

}  // namespace ozla
