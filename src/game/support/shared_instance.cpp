/*
 * Removes a manager's second copy, with or without its entity, and keeps the winner's entity
 * across scene loads.
 */
#include "game/support/shared_instance.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"

namespace ozla {

void RemoveSecondCopy(engine::Behaviour& _copy, const SharedInstanceRule& _rule) {
    engine::Entity& owner = _copy.entity();
    if (_rule.removeEntity) {
        engine::Destroy(&owner);
        return;
    }
    // Only live behaviours count; a component of another kind does not keep the entity once the
    // copy was its last behaviour.
    int others = 0;
    for (const auto& c : owner.components())
        if (c.get() != &_copy && c->IsAlive() && dynamic_cast<engine::Behaviour*>(c.get())) ++others;
    if (others == 0) engine::Destroy(&owner);
    else engine::Destroy(&_copy);
}

namespace detail {
void KeepAcrossLoads(engine::Behaviour& _self) { engine::DontDestroyOnLoad(_self.entity()); }
}  // namespace detail

}  // namespace ozla
