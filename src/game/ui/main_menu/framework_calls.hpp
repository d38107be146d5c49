#pragma once
#include <string>

#include "engine/core/value.hpp"

namespace engine {
class Component;
class Entity;
}  // namespace engine

namespace ozla {

// The menu reaches the panel framework's components through their registered operations, as scene data does,
// so the menu's controllers depend on the framework's names only.

/// The first component of `_entity` that is a `_type`, or null.
engine::Component* FindComponent(const engine::Entity& _entity, const std::string& _type);
/// The nearest `_type` on `_entity` or its ancestors, or null.
engine::Component* FindComponentInParent(const engine::Entity& _entity, const std::string& _type);
/// Calls the registered operation `_op` of `_component`; false (logged) when it has no such operation.
bool CallOperation(engine::Component* _component, const std::string& _op, const engine::Value& _argument = {});

}  // namespace ozla
