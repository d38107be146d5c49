/*
 * Hooks itself into the one resize callback of the dissolve platform on its own entity and, at
 * each call, asks its condition before running its action. Until both are set, the calls do
 * nothing.
 */
#include "game/level/dissolve_observer.hpp"

#include "engine/core/entity.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"

namespace ozla {

DissolveObserver* DissolveObserver::SetCondition(std::function<bool()> _condition) {
    m_Condition = std::move(_condition);
    return this;
}

DissolveObserver* DissolveObserver::SetAction(std::function<void()> _action) {
    m_Action = std::move(_action);
    return this;
}

void DissolveObserver::Awake() {
    m_DissolvePlatform = GetComponent<DissolveEffectTriggerNew>();
    if (!m_DissolvePlatform) return;
    // The callback holds a Ref and tests it, so a resize after the observer is gone does nothing.
    engine::Ref<DissolveObserver> self(this);
    m_DissolvePlatform->m_OnDisolveUpdateAction = [self] {
        if (self) self->OnDissolveUpdate();
    };
}

void DissolveObserver::OnDissolveUpdate() {
    if (m_Condition && m_Action && m_Condition()) m_Action();
}

void DissolveObserver::End() {
    if (m_DissolvePlatform) m_DissolvePlatform->m_OnDisolveUpdateAction = nullptr;
}

void DissolveObserver::OnDestroy() { End(); }

}  // namespace ozla
