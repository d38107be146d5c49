#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace ozla {

class DissolveEffectTriggerNew;
class TrapsDissolveEffect;

/// The stage's registry of live dissolving platforms and traps. At the end of a stage it dissolves what is left
/// at high speed and, once everything is gone and m_WaitingTime of real time has passed, fires m_OnEndEvent and
/// removes itself (so the end list fires at most once per stage).
class PlatformManager : public engine::Behaviour {
public:
    static PlatformManager* sharedInstance;

    std::vector<engine::Ref<DissolveEffectTriggerNew>> m_PlatformList;
    std::vector<engine::Ref<TrapsDissolveEffect>> m_TrapList;
    engine::CallbackList m_OnEndEvent;
    float m_WaitingTime = 1.f;  // real seconds

    void AddPlatform(DissolveEffectTriggerNew* _Platform);
    void AddTrap(TrapsDissolveEffect* _Trap);
    /// Removes the entry (matched by identity, so a platform being destroyed is found), then isEnd().
    void RemovePlatform(DissolveEffectTriggerNew* _Platform);
    void RemoveTrap(TrapsDissolveEffect* _Trap);
    /// When active and both lists are empty, schedules the end call.
    void isEnd();
    /// Switches every listed platform and trap on and starts its dissolve (platforms at speed 15).
    void EndLevel();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::RoutineHandle m_endCall;
};

}  // namespace ozla
