/*
 * Fires two callback lists at different points of a component's life, then destroys the component
 * or its entity if asked to.
 */
#include "game/effects/sequences/on_start_event.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"

namespace ozla {

void OnStartEvent::Start() { m_OnInitEvent.Invoke(); }

void OnStartEvent::OnEnable() {
    m_OnEnableEvent.Invoke();
    if (!m_Destory) return;
    bool othersBehave = false;
    for (const auto& c : entity().components())
        if (c.get() != this && c->IsAlive() && dynamic_cast<const engine::Behaviour*>(c.get())) othersBehave = true;
    // Another live behaviour still uses the entity, so only this component goes.
    if (othersBehave) engine::Destroy(this);
    else engine::Destroy(&entity());
}

}  // namespace ozla
