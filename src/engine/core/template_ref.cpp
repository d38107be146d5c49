/*
 * Finds a template's prototype through the current engine's library, and reads its path from JSON
 * as null, a string or an object.
 */
#include "engine/core/template_ref.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/template_library.hpp"

namespace engine {

const Entity* TemplateRef::Prototype() const {
    Engine* e = Engine::Current();
    return (e && !path.empty()) ? e->templates().Get(path) : nullptr;
}

bool FieldCodec<TemplateRef>::Read(const nlohmann::json& _j, TemplateRef& _v, ReadContext&) {
    if (_j.is_null()) {
        _v.path.clear();
        return true;
    }
    if (_j.is_string()) {
        _v.path = _j.get<std::string>();
        return true;
    }
    if (_j.is_object() && _j.contains("template") && _j["template"].is_string()) {
        _v.path = _j["template"].get<std::string>();
        return true;
    }
    // Any other shape is refused and leaves the previous path untouched.
    return false;
}

}  // namespace engine
