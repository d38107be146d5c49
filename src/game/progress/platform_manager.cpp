/*
 * Tracks the live platforms and traps and fires the end event some time after both lists have
 * become empty. Entries come in through the add methods and leave through the remove methods,
 * which call isEnd to test for emptiness. EndLevel only starts the dissolves; the end call still
 * comes from the removals that follow.
 */
#include "game/progress/platform_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/level/traps_dissolve_effect.hpp"
#include "game/support/our_maths.hpp"

namespace ozla {

PlatformManager* PlatformManager::sharedInstance = nullptr;

namespace {

// Entries are matched by identity: a component being destroyed already reads as null through its ref.
template <class T>
void RemoveByIdentity(std::vector<engine::Ref<T>>& _list, const T* _item) {
    // remove_if moves the kept entries forward and erase cuts off the rest, so an item listed
    // twice goes completely in one call.
    _list.erase(std::remove_if(_list.begin(), _list.end(), [_item](const engine::Ref<T>& _r) { return _r.Raw() == _item; }),
                _list.end());
}

}  // namespace

void PlatformManager::Awake() { sharedInstance = this; }

void PlatformManager::OnDestroy() {
    while (!m_PlatformList.empty()) m_PlatformList.pop_back();
    m_PlatformList.clear();
    // Another instance may have taken the slot in its own Awake; that one must stay.
    if (sharedInstance == this) sharedInstance = nullptr;
}

void PlatformManager::AddPlatform(DissolveEffectTriggerNew* _Platform) {
    if (_Platform) m_PlatformList.emplace_back(_Platform);
}

void PlatformManager::AddTrap(TrapsDissolveEffect* _Trap) {
    if (_Trap) m_TrapList.emplace_back(_Trap);
}

void PlatformManager::RemovePlatform(DissolveEffectTriggerNew* _Platform) {
    RemoveByIdentity(m_PlatformList, _Platform);
    isEnd();
}

void PlatformManager::RemoveTrap(TrapsDissolveEffect* _Trap) {
    RemoveByIdentity(m_TrapList, _Trap);
    isEnd();
}

void PlatformManager::isEnd() {
    // Removals can still arrive while this component is dying or inactive, when no routine should
    // be started.
    if (!IsAlive() || !entity().activeInHierarchy()) return;
    if (!m_PlatformList.empty() || !m_TrapList.empty()) return;
    if (m_endCall.IsRunning()) return;  // one end call per emptying
    m_endCall = StartRoutine(OurMaths::WaitAndDo(
        m_WaitingTime,
        [this] {
            // Listeners run before the destroy request, while the manager still exists.
            m_OnEndEvent.Invoke();
            engine::Destroy(this);
        },
        true));
}

void PlatformManager::EndLevel() {
    // Copies: a trigger may destroy an entry at once, which edits the lists under us.
    std::vector<engine::Ref<DissolveEffectTriggerNew>> platforms = m_PlatformList;
    // Dead references would keep the list from ever being empty and so hold back the end call in
    // isEnd.
    m_PlatformList.erase(std::remove_if(m_PlatformList.begin(), m_PlatformList.end(), [](const auto& _r) { return !_r; }),
                         m_PlatformList.end());
    for (const auto& ref : platforms) {
        DissolveEffectTriggerNew* p = ref.get();
        // An earlier trigger in this loop may have destroyed this entry, so each reference is
        // tested when its turn comes.
        if (!p) continue;
        p->SetEnabled(true);
        p->TriggerEffect();
        p->ChangeDissolveSpeed(15.f);
    }
    // Copied after the platform loop, so traps removed during that loop are not in the copy.
    std::vector<engine::Ref<TrapsDissolveEffect>> traps = m_TrapList;
    m_TrapList.erase(std::remove_if(m_TrapList.begin(), m_TrapList.end(), [](const auto& _r) { return !_r; }), m_TrapList.end());
    for (const auto& ref : traps) {
        TrapsDissolveEffect* t = ref.get();
        if (!t) continue;
        t->SetEnabled(true);
        t->TriggerEffect();
    }
}

}  // namespace ozla
