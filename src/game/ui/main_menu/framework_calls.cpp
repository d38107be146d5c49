/*
 * Finds components by type name, on one entity or up its chain of parents, and calls their
 * registered operations by name.
 */
#include "game/ui/main_menu/framework_calls.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"

namespace ozla {

engine::Component* FindComponent(const engine::Entity& _entity, const std::string& _type) {
    engine::Component* c = _entity.GetComponentByName(_type);
    return c && c->Type() && c->Type()->IsA(_type) ? c : nullptr;
}

engine::Component* FindComponentInParent(const engine::Entity& _entity, const std::string& _type) {
    for (const engine::Transform* t = &_entity.transform(); t; t = t->parent())
        if (engine::Component* c = FindComponent(t->entity(), _type)) return c;
    return nullptr;
}

bool CallOperation(engine::Component* _component, const std::string& _op, const engine::Value& _argument) {
    // A null component returns false without a log entry, so the result of a find can be passed
    // straight in.
    if (!_component || !_component->Type()) return false;
    const engine::OpInfo* op = _component->Type()->FindOp(_op);
    // An empty Value means no argument and fits only an operation of arity 0; a filled one needs
    // arity 1. A mismatch is logged like an unknown name.
    const int arity = std::holds_alternative<std::monostate>(_argument) ? 0 : 1;
    if (!op || op->arity != arity) {
        engine::Log::Error("'" + _component->Type()->name() + "' has no operation " + _op);
        return false;
    }
    op->call(_component, _argument);
    return true;
}

}  // namespace ozla
