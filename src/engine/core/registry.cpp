/*
 * Implements the registry's lookups and the reading, writing and remapping of references and
 * records. Readers follow one convention: false means the JSON has the wrong shape and the caller
 * reports it, while true also covers problems already reported through ReadContext::Error. The
 * context carries the current place along, so nested reads extend its field path and put it back.
 * Component types and their names live in one process-wide registry.
 */
#include "engine/core/registry.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"

namespace engine {

void ReadContext::Error(const std::string& _message) {
    ++errors;
    // Builds the place from the parts that are set, for example: a.json: entity 'door', component
    // 'Hinge', field 'angle': wrong value type.
    std::string where = file.empty() ? "<scene>" : file;
    if (!entity.empty()) where += ": entity '" + entity + "'";
    if (!component.empty()) where += ", component '" + component + "'";
    if (!field.empty()) where += ", field '" + field + "'";
    Log::Error(where + ": " + _message);
}

Entity* ReadContext::ResolveEntity(const nlohmann::json& _j) {
    // An absent or null id gives null without an error; an id of the wrong type or one that is not
    // found is reported.
    if (!_j.is_object() || !_j.contains("entity")) return nullptr;
    const auto& id = _j["entity"];
    if (id.is_null()) return nullptr;
    if (!id.is_number_integer()) {
        Error("entity reference is not an id");
        return nullptr;
    }
    Entity* e = findEntity ? findEntity(id.get<long long>()) : nullptr;
    if (!e) Error("dangling reference to entity " + std::to_string(id.get<long long>()));
    return e;
}

// Drops the result of ReadComponentRef, so JSON of another shape simply gives null here.
Component* ReadContext::ResolveComponent(const nlohmann::json& _j) {
    Component* c = nullptr;
    ReadComponentRef(_j, c, *this);
    return c;
}

bool FieldCodec<Ref<Entity>>::Read(const nlohmann::json& _j, Ref<Entity>& _v, ReadContext& _ctx) {
    if (_j.is_null()) {
        _v.Reset();
        return true;
    }
    if (!_j.is_object() || !_j.contains("entity")) return false;
    _v = Ref<Entity>(_ctx.ResolveEntity(_j));
    return true;
}

nlohmann::json FieldCodec<Ref<Entity>>::Write(const Ref<Entity>& _v, WriteContext& _ctx) {
    // Also true for a destroyed target, which is therefore written as JSON null.
    if (!_v || !_ctx.idOf) return nullptr;
    return {{"entity", _ctx.idOf(_v.get())}};
}

void FieldCodec<Ref<Entity>>::Remap(Ref<Entity>& _v, const RemapContext& _ctx) {
    // Uses the raw pointer purely as a key. A target outside the copied tree is not in the map,
    // and the reference then keeps pointing at it.
    if (Object* o = _ctx.Find(_v.Raw())) _v = Ref<Entity>(static_cast<Entity*>(o));
}

// Returns false just for a wrong outer shape. True with a null `_out` means either an explicit
// null or a fault already reported.
bool ReadComponentRef(const nlohmann::json& _j, Component*& _out, ReadContext& _ctx) {
    _out = nullptr;
    if (_j.is_null()) return true;
    if (!_j.is_object() || !_j.contains("component")) return false;
    const auto& c = _j["component"];
    if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() || !c[1].is_string()) {
        _ctx.Error("component reference must be [entityId, \"Type\"]");
        return true;
    }
    Entity* e = _ctx.findEntity ? _ctx.findEntity(c[0].get<long long>()) : nullptr;
    if (!e) {
        _ctx.Error("dangling reference to entity " + std::to_string(c[0].get<long long>()));
        return true;
    }
    _out = e->GetComponentByName(c[1].get<std::string>());
    if (!_out) _ctx.Error("entity " + std::to_string(c[0].get<long long>()) + " has no component '" + c[1].get<std::string>() + "'");
    return true;
}

nlohmann::json WriteComponentRef(const Component* _c, WriteContext& _ctx) {
    if (!_c || !_ctx.idOf) return nullptr;
    // The outer list starts with a string and becomes an object, while the inner one stays an
    // array: {"component": [7, "Hinge"]}.
    return {{"component", {_ctx.idOf(&_c->entity()), _c->Type() ? _c->Type()->name() : std::string("Transform")}}};
}

Component* RemapComponent(Component* _c, const RemapContext& _ctx) {
    if (!_c) return nullptr;
    // The cast holds because an original component is mapped to its component copy.
    return static_cast<Component*>(_ctx.Find(_c));
}

// A null inside the optional is a valid "no entity" argument; nullopt means the value is of a kind
// that cannot be taken as an entity.
std::optional<Entity*> OpArg<Entity*>::From(const Value& _v) {
    if (auto* r = std::get_if<Ref<Entity>>(&_v)) return r->get();
    if (auto* c = std::get_if<Ref<Component>>(&_v)) return *c ? &(*c)->entity() : nullptr;
    if (std::holds_alternative<std::monostate>(_v)) return nullptr;
    return std::nullopt;
}

void LogOpArgumentError(const std::string& _op, const Value& _v) {
    Log::Error("operation '" + _op + "' cannot take the argument " + ValueToText(_v));
}

// Walks the JSON members, not the declared fields, so a field absent from the JSON keeps its
// present value.
bool ReadStructFields(const StructInfo& _info, const nlohmann::json& _j, void* _obj, ReadContext& _ctx) {
    if (!_j.is_object()) return false;
    const std::string field = _ctx.field;
    for (auto it = _j.begin(); it != _j.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (const auto& fi : _info.fields)
            if (fi.name == it.key()) f = &fi;
        // Built from the saved prefix on each pass, so a path left longer by a nested read that
        // threw is replaced: "spawn" with key "delay" gives "spawn.delay".
        _ctx.field = field + "." + it.key();
        if (!f) {
            _ctx.Error("unknown field of " + _info.name);
            continue;
        }
        // Caught per member, so one bad value does not stop the remaining ones from being read.
        try {
            if (!f->read(it.value(), _obj, _ctx)) _ctx.Error("wrong value type");
        } catch (const std::exception& _e) {
            _ctx.Error(std::string("bad value: ") + _e.what());
        }
    }
    _ctx.field = field;
    return true;
}

nlohmann::json WriteStructFields(const StructInfo& _info, const void* _obj, WriteContext& _ctx) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& f : _info.fields) o[f.name] = f.write(_obj, _ctx);
    return o;
}

void RemapStructFields(const StructInfo& _info, void* _obj, const RemapContext& _ctx) {
    for (const auto& f : _info.fields)
        if (f.remap) f.remap(_obj, _ctx);
}

const FieldInfo* ComponentType::FindField(const std::string& _name) const {
    for (const auto& f : m_fields)
        if (f.name == _name) return &f;
    return nullptr;
}

const OpInfo* ComponentType::FindOp(const std::string& _name) const {
    auto it = m_ops.find(_name);
    return it == m_ops.end() ? nullptr : &it->second;
}

bool ComponentType::IsA(const ComponentType* _other) const {
    // Starts at the type itself, so a type is its own kind; a null `_other` matches nothing.
    for (const ComponentType* t = this; t; t = t->m_base)
        if (t == _other) return true;
    return false;
}

bool ComponentType::IsA(const std::string& _name) const {
    for (const ComponentType* t = this; t; t = t->m_base)
        if (t->m_name == _name) return true;
    return false;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry r;
    return r;
}

ComponentType* TypeRegistry::Slot(const std::string& _name, std::type_index _type) {
    auto& slot = m_byName[_name];
    // An existing entry is refilled rather than replaced, so pointers to it, such as a derived
    // type's m_base, stay valid when a name is registered again.
    if (!slot) slot = std::make_unique<ComponentType>();
    slot->m_name = _name;
    slot->m_fields.clear();
    slot->m_ops.clear();
    slot->m_base = nullptr;
    m_byType[_type] = slot.get();
    return slot.get();
}

const ComponentType* TypeRegistry::Find(const std::string& _name) const {
    auto it = m_byName.find(_name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::Find(std::type_index _type) const {
    auto it = m_byType.find(_type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::All() const {
    std::vector<const ComponentType*> out;
    // The order follows the hash map and is not sorted; callers that need a stable order must
    // sort.
    for (const auto& [n, t] : m_byName) out.push_back(t.get());
    return out;
}

}  // namespace engine
