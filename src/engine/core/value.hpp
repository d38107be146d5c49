#pragma once
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/object.hpp"

namespace engine {

class Entity;
class Component;

/// The simple argument of a named operation or a callback list entry.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Entity>, Ref<Component>>;

/// Converts between the numeric forms a scene file may use; nullopt when impossible.
std::optional<bool> ValueAsBool(const Value& _v);
std::optional<int> ValueAsInt(const Value& _v);
std::optional<float> ValueAsFloat(const Value& _v);
std::optional<std::string> ValueAsString(const Value& _v);
std::string ValueToText(const Value& _v);

}  // namespace engine
