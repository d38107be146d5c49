#pragma once
#include <string>

#include "engine/core/registry.hpp"

namespace engine {

class Entity;

/// A field naming a template file: {"template": "templates/x.json"} or just the path.
struct TemplateRef {
    std::string path;
    bool IsSet() const { return !path.empty(); }
    /// The template's prototype, loaded on first use; null when it cannot be loaded.
    const Entity* Prototype() const;
    bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const nlohmann::json& _j, TemplateRef& _v, ReadContext& _ctx);
    static nlohmann::json Write(const TemplateRef& _v, WriteContext&) { return {{"template", _v.path}}; }
    static void Remap(TemplateRef&, const RemapContext&) {}
};

}  // namespace engine
