/*
 * Reads a Value as one wanted type, or renders it as text. Each reader tries the alternatives it
 * accepts through get_if and answers nullopt for the others, so an unset value never turns into a
 * default.
 */
#include "engine/core/value.hpp"

#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"

namespace engine {

// A float is refused here, though ValueAsInt would take it.
std::optional<bool> ValueAsBool(const Value& _v) {
    if (auto* b = std::get_if<bool>(&_v)) return *b;
    if (auto* i = std::get_if<int>(&_v)) return *i != 0;
    return std::nullopt;
}

std::optional<int> ValueAsInt(const Value& _v) {
    if (auto* i = std::get_if<int>(&_v)) return *i;
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast would
    // cut to 2 and -2.
    if (auto* f = std::get_if<float>(&_v)) return static_cast<int>(std::lround(*f));
    if (auto* b = std::get_if<bool>(&_v)) return *b ? 1 : 0;
    return std::nullopt;
}

std::optional<float> ValueAsFloat(const Value& _v) {
    if (auto* f = std::get_if<float>(&_v)) return *f;
    if (auto* i = std::get_if<int>(&_v)) return static_cast<float>(*i);
    return std::nullopt;
}

std::optional<std::string> ValueAsString(const Value& _v) {
    if (auto* s = std::get_if<std::string>(&_v)) return *s;
    return std::nullopt;
}

std::string ValueToText(const Value& _v) {
    struct V {
        std::string operator()(std::monostate) const { return "(none)"; }
        std::string operator()(bool _b) const { return _b ? "true" : "false"; }
        std::string operator()(int _i) const { return std::to_string(_i); }
        // to_string prints six decimals, so 0.5 reads "0.500000".
        std::string operator()(float _f) const { return std::to_string(_f); }
        std::string operator()(const std::string& _s) const { return "\"" + _s + "\""; }
        // The reference is tested before its name is read, so an empty one still gives text.
        std::string operator()(const Ref<Entity>& _e) const { return _e ? "entity '" + _e->name() + "'" : "(missing entity)"; }
        std::string operator()(const Ref<Component>& _c) const { return _c ? "component on '" + _c->name() + "'" : "(missing component)"; }
    };
    return std::visit(V{}, _v);
}

}  // namespace engine
