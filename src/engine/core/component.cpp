/*
 * Forwards a component's identity queries to its owning entity and reports changes of its enabled
 * flag to the current engine.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return m_entity->transform(); }
const std::string& Component::name() const { return m_entity->name(); }
const std::string& Component::tag() const { return m_entity->tag(); }
bool Component::CompareTag(const std::string& _tag) const { return m_entity->CompareTag(_tag); }

// Setting the value it already has returns early, so the engine hears of real changes only.
void Component::SetEnabled(bool _enabled) {
    if (m_enabled == _enabled) return;
    m_enabled = _enabled;
    if (Engine* e = Engine::Current()) e->OnComponentEnabledChanged(*this);
}

}  // namespace engine
