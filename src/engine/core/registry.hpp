/*
 * Describes component types, records and enumerations at run time, so that scene data can create,
 * read, write, copy and call them by name. A module asks TypeRegistry for a builder, and each
 * builder call wraps a member pointer in type-erased functions stored as FieldInfo or OpInfo.
 * Those functions choose a FieldCodec or OpArg from the member's C++ type at compile time. Reading
 * passes a ReadContext down through nested codecs to locate errors, and cloning uses the copy
 * functions first and the remap functions afterwards. Base types must be registered before the
 * types that inherit from them.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/value.hpp"

namespace engine {

class Entity;
class Component;
class Object;

/// Where a field read happens, so errors can name file, entity, component and field; resolves scene references.
struct ReadContext {
    std::string file;
    std::string entity;
    std::string component;
    // Grows with nesting, as in "waves[2].delay"; codecs that extend it put the outer path back
    // when they finish.
    std::string field;
    /// Scene-local entity id to entity; null when dangling.
    std::function<Entity*(long long)> findEntity;
    // Raised by Error and not reset there, so a caller can compare the count before and after a
    // read.
    int errors = 0;
    /// Logs one error naming the place being read.
    void Error(const std::string& _message);
    // Null stands for both "no reference" and "not found"; the second is also reported.
    Entity* ResolveEntity(const nlohmann::json& _j);
    Component* ResolveComponent(const nlohmann::json& _j);
};

/// Turns references back into scene-local ids when writing.
struct WriteContext {
    // When left empty, references are written as null.
    std::function<long long(const Entity*)> idOf;
};

/// Maps objects of a copied hierarchy to their copies.
struct RemapContext {
    // Keyed by the original's address and owning neither side, so the originals and copies must
    // outlive its use.
    std::unordered_map<const Object*, Object*> map;
    Object* Find(const Object* _o) const {
        auto it = map.find(_o);
        return it == map.end() ? nullptr : it->second;
    }
};

/// A serialised field of a component or record. `obj` is a Component* for components, the record for structs.
struct FieldInfo {
    // Also the key of the field in JSON.
    std::string name;
    // Returns false when the value has the wrong type; the caller then reports it, as the codec
    // does not know the context of the call.
    std::function<bool(const nlohmann::json&, void*, ReadContext&)> read;
    std::function<nlohmann::json(const void*, WriteContext&)> write;
    // Plain assignment: a copied reference still names the original's target until remap runs.
    std::function<void(void*, const void*)> copy;
    // Left empty for fields made by Property, so callers test it before calling.
    std::function<void(void*, const RemapContext&)> remap;
};

/// A named operation callable from scene data with zero or one simple argument.
struct OpInfo {
    std::string name;
    // Set by the Op overload that made the entry: 0 for a method without parameters, 1 for a
    // method with one.
    int arity = 0;
    // Casts without a check, so the component must be of the type the operation was registered on
    // or derived from it.
    std::function<void(Component*, const Value&)> call;
};

// The description of one record type. Its field functions take a pointer to the record itself, not
// to a Component.
struct StructInfo {
    std::string name;
    std::vector<FieldInfo> fields;
};

/// A registered component type: factory, fields and operations (bases' included).
class ComponentType {
public:
    const std::string& name() const { return m_name; }
    // Gives null for types that are abstract or lack a default constructor, so the result has to
    // be tested, as CloneTree does.
    std::unique_ptr<Component> Create() const { return m_factory(); }
    unsigned hooks() const { return m_hooks; }
    const ComponentType* base() const { return m_base; }
    const std::vector<FieldInfo>& fields() const { return m_fields; }
    const FieldInfo* FindField(const std::string& _name) const;
    const OpInfo* FindOp(const std::string& _name) const;
    /// True when this type is `_other` or derives from it.
    bool IsA(const ComponentType* _other) const;
    // Compares registered names along the base chain, not C++ class names.
    bool IsA(const std::string& _name) const;

private:
    template <class T>
    friend class ComponentTypeBuilder;
    friend class TypeRegistry;
    std::string m_name;
    std::function<std::unique_ptr<Component>()> m_factory;
    unsigned m_hooks = 0;
    // Points at another registry entry without owning it. Null for a type whose builder did not
    // set a base.
    const ComponentType* m_base = nullptr;
    // Inherited fields are copied in, so a lookup need not visit the base. Changes made to the
    // base later do not reach this list.
    std::vector<FieldInfo> m_fields;
    std::unordered_map<std::string, OpInfo> m_ops;
};

// One pointer per record type, filled by AddStruct. It lets a codec find the description from T
// alone, without a name lookup.
template <class T>
struct StructDescriptor {
    static inline const StructInfo* info = nullptr;
};

// One table per enumeration, null until AddEnum registers names for it.
template <class E>
struct EnumNames {
    static inline const std::vector<std::pair<std::string, int>>* table = nullptr;
};

// ---- Field codecs -------------------------------------------------------------------------------------
// Specialise FieldCodec<T> for a new field type (services do this for sprites, clips, controllers...).

template <class T, class Enable = void>
struct FieldCodec;

// Takes any JSON number and converts it to T, so 2.7 read into an int field becomes 2. bool is
// excluded because it follows different rules.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const nlohmann::json& _j, T& _v, ReadContext&) {
        if (!_j.is_number()) return false;
        _v = _j.get<T>();
        return true;
    }
    static nlohmann::json Write(const T& _v, WriteContext&) { return _v; }
    static void Remap(T&, const RemapContext&) {}
};

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& _j, bool& _v, ReadContext&) {
        // Accepts true and false as well as integers, where 0 is false and everything else is
        // true. A number such as 1.0 is not an integer in JSON terms and is refused.
        if (_j.is_boolean()) _v = _j.get<bool>();
        else if (_j.is_number_integer()) _v = _j.get<long long>() != 0;
        else return false;
        return true;
    }
    static nlohmann::json Write(const bool& _v, WriteContext&) { return _v; }
    static void Remap(bool&, const RemapContext&) {}
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& _j, std::string& _v, ReadContext&) {
        if (!_j.is_string()) return false;
        _v = _j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& _v, WriteContext&) { return _v; }
    static void Remap(std::string&, const RemapContext&) {}
};

// Reads a number or a registered name but writes the number, so text in a scene becomes numeric
// once it is saved.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const nlohmann::json& _j, E& _v, ReadContext&) {
        if (_j.is_number_integer()) {
            // The number is not compared with the registered names, so a value without a name is
            // stored as it is.
            _v = static_cast<E>(_j.get<long long>());
            return true;
        }
        // Without a registered table, text is refused like any other wrong type.
        if (_j.is_string() && EnumNames<E>::table) {
            for (const auto& [n, v] : *EnumNames<E>::table)
                if (n == _j.get_ref<const std::string&>()) {
                    _v = static_cast<E>(v);
                    return true;
                }
        }
        return false;
    }
    static nlohmann::json Write(const E& _v, WriteContext&) { return static_cast<long long>(_v); }
    static void Remap(E&, const RemapContext&) {}
};

// Reads element by element. A bad element is reported and left out, so later ones move up: [1,
// "x", 3] into a vector of int gives {1, 3} and one error at index 1.
template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& _j, std::vector<T>& _v, ReadContext& _ctx) {
        if (!_j.is_array()) return false;
        // Comes after the type check, so a value that is not an array leaves the old contents in
        // place.
        _v.clear();
        _v.reserve(_j.size());
        // A copy, because the loop overwrites the context's path for each element.
        const std::string field = _ctx.field;
        for (std::size_t i = 0; i < _j.size(); ++i) {
            T item{};
            _ctx.field = field + "[" + std::to_string(i) + "]";
            if (FieldCodec<T>::Read(_j[i], item, _ctx)) _v.push_back(std::move(item));
            else _ctx.Error("wrong value type");
        }
        _ctx.field = field;
        return true;
    }
    static nlohmann::json Write(const std::vector<T>& _v, WriteContext& _ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& item : _v) a.push_back(FieldCodec<T>::Write(item, _ctx));
        return a;
    }
    static void Remap(std::vector<T>& _v, const RemapContext& _ctx) {
        for (auto& item : _v) FieldCodec<T>::Remap(item, _ctx);
    }
};

/// References to entities: {"entity": id} (null or absent clears).
template <>
struct FieldCodec<Ref<Entity>> {
    static bool Read(const nlohmann::json& _j, Ref<Entity>& _v, ReadContext& _ctx);
    static nlohmann::json Write(const Ref<Entity>& _v, WriteContext& _ctx);
    static void Remap(Ref<Entity>& _v, const RemapContext& _ctx);
};

bool ReadComponentRef(const nlohmann::json& _j, Component*& _out, ReadContext& _ctx);
nlohmann::json WriteComponentRef(const Component* _c, WriteContext& _ctx);
Component* RemapComponent(Component* _c, const RemapContext& _ctx);

/// References to components: {"component": [entityId, "TypeName"]} or {"entity": id} (first of that type).
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(const nlohmann::json& _j, Ref<C>& _v, ReadContext& _ctx);
    // get() reads as null for a destroyed target, so such a reference is written as null.
    static nlohmann::json Write(const Ref<C>& _v, WriteContext& _ctx) { return WriteComponentRef(_v.get(), _ctx); }
    static void Remap(Ref<C>& _v, const RemapContext& _ctx) {
        // An object outside the copied tree has no mapping, and the reference keeps its present
        // target.
        if (Component* c = RemapComponent(_v.Raw(), _ctx)) _v = Ref<C>(dynamic_cast<C*>(c));
    }
};

/// Reads any registered record (struct) by its fields; unknown members are reported.
bool ReadStructFields(const StructInfo& _info, const nlohmann::json& _j, void* _obj, ReadContext& _ctx);
nlohmann::json WriteStructFields(const StructInfo& _info, const void* _obj, WriteContext& _ctx);
void RemapStructFields(const StructInfo& _info, void* _obj, const RemapContext& _ctx);

// Catches plain aggregates. Types with constructors of their own, such as std::string or Ref, are
// not aggregates and so do not collide with their specialisations.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && std::is_aggregate_v<T>>> {
    static bool Read(const nlohmann::json& _j, T& _v, ReadContext& _ctx) {
        if (!StructDescriptor<T>::info) {
            _ctx.Error("record type is not registered");
            return false;
        }
        return ReadStructFields(*StructDescriptor<T>::info, _j, &_v, _ctx);
    }
    static nlohmann::json Write(const T& _v, WriteContext& _ctx) {
        // An unregistered record is written as null rather than as an empty object.
        return StructDescriptor<T>::info ? WriteStructFields(*StructDescriptor<T>::info, &_v, _ctx) : nlohmann::json();
    }
    static void Remap(T& _v, const RemapContext& _ctx) {
        if (StructDescriptor<T>::info) RemapStructFields(*StructDescriptor<T>::info, &_v, _ctx);
    }
};

// ---- Operation argument adaptation -----------------------------------------------------------------------

template <class A>
struct OpArg;
// Each From returns nullopt when the value cannot serve as that type; Op then logs it and does not
// call the method.
template <>
struct OpArg<bool> {
    static std::optional<bool> From(const Value& _v) { return ValueAsBool(_v); }
};
template <>
struct OpArg<int> {
    static std::optional<int> From(const Value& _v) { return ValueAsInt(_v); }
};
template <>
struct OpArg<float> {
    static std::optional<float> From(const Value& _v) { return ValueAsFloat(_v); }
};
template <>
struct OpArg<std::string> {
    static std::optional<std::string> From(const Value& _v) { return ValueAsString(_v); }
};
template <>
struct OpArg<Entity*> {
    static std::optional<Entity*> From(const Value& _v);
};
// Serves component pointers; Entity* has its own full specialisation, which takes precedence.
template <class C>
struct OpArg<C*> {
    static std::optional<C*> From(const Value& _v) {
        // A component that is not a C gives a null pointer inside a filled optional, so the method
        // is called with null. Methods taking a component must accept that.
        if (auto* r = std::get_if<Ref<Component>>(&_v)) return dynamic_cast<C*>(r->get());
        if (std::holds_alternative<std::monostate>(_v)) return nullptr;
        return std::nullopt;
    }
};

void LogOpArgumentError(const std::string& _op, const Value& _v);

// ---- Builders -----------------------------------------------------------------------------------------

template <class T>
class ComponentTypeBuilder {
public:
    // Writes straight into the registry's entry and owns nothing, so no closing call is needed
    // after the last Field or Op.
    explicit ComponentTypeBuilder(ComponentType* _t) : m_type(_t) {}

    /// Inherits the fields and operations of an already registered base type.
    template <class B>
    ComponentTypeBuilder& Base();

    template <class M>
    ComponentTypeBuilder& Field(const std::string& _name, M T::*_member) {
        FieldInfo f;
        f.name = _name;
        f.read = [_member](const nlohmann::json& _j, void* _o, ReadContext& _ctx) {
            // The void pointer was made from a Component*, so it must return to that type before
            // the cast to T*. Going straight to T* would give a wrong address where Component is
            // not T's first base.
            return FieldCodec<M>::Read(_j, static_cast<T*>(static_cast<Component*>(_o))->*_member, _ctx);
        };
        f.write = [_member](const void* _o, WriteContext& _ctx) {
            return FieldCodec<M>::Write(static_cast<const T*>(static_cast<const Component*>(_o))->*_member, _ctx);
        };
        f.copy = [_member](void* _d, const void* _s) {
            static_cast<T*>(static_cast<Component*>(_d))->*_member = static_cast<const T*>(static_cast<const Component*>(_s))->*_member;
        };
        f.remap = [_member](void* _o, const RemapContext& _ctx) {
            FieldCodec<M>::Remap(static_cast<T*>(static_cast<Component*>(_o))->*_member, _ctx);
        };
        // A type may redeclare an inherited field under the same name, and its own version then
        // takes the place of the base's.
        AddOrReplaceField(std::move(f));
        return *this;
    }

    /// A field reached through accessors (properties whose setter has side effects).
    template <class V>
    ComponentTypeBuilder& Property(const std::string& _name, V (T::*_get)() const, void (T::*_set)(V)) {
        using M = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = _name;
        f.read = [_set](const nlohmann::json& _j, void* _o, ReadContext& _ctx) {
            // Read into a local first, so the setter and its side effects run just for a value
            // that was read successfully.
            M v{};
            if (!FieldCodec<M>::Read(_j, v, _ctx)) return false;
            (static_cast<T*>(static_cast<Component*>(_o))->*_set)(v);
            return true;
        };
        f.write = [_get](const void* _o, WriteContext& _ctx) {
            return FieldCodec<M>::Write((static_cast<const T*>(static_cast<const Component*>(_o))->*_get)(), _ctx);
        };
        // Goes through the getter and setter, so the setter's effects also happen on a copy.
        // CloneTree does this before attaching the component to its entity.
        f.copy = [_get, _set](void* _d, const void* _s) {
            (static_cast<T*>(static_cast<Component*>(_d))->*_set)((static_cast<const T*>(static_cast<const Component*>(_s))->*_get)());
        };
        // No remap is set: a codec's Remap needs the stored member by reference, and accessors do
        // not offer one.
        AddOrReplaceField(std::move(f));
        return *this;
    }

    template <class R>
    ComponentTypeBuilder& Op(const std::string& _name, R (T::*_fn)()) {
        // The method's return value is dropped. Operations are keyed by name alone, so a second
        // one with the same name replaces the first, whatever its parameter count.
        m_type->m_ops[_name] = OpInfo{_name, 0, [_fn](Component* _c, const Value&) { (static_cast<T*>(_c)->*_fn)(); }};
        return *this;
    }
    template <class R, class A>
    ComponentTypeBuilder& Op(const std::string& _name, R (T::*_fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        m_type->m_ops[_name] = OpInfo{_name, 1, [_fn, _name](Component* _c, const Value& _v) {
                                          // Arg has const and reference removed, so a method
                                          // taking const std::string& uses OpArg<std::string>.
                                          auto a = OpArg<Arg>::From(_v);
                                          if (!a) {
                                              LogOpArgumentError(_name, _v);
                                              return;
                                          }
                                          (static_cast<T*>(_c)->*_fn)(*a);
                                      }};
        return *this;
    }

private:
    // A replaced field keeps its position in the list; new ones go to the end. Names therefore
    // stay unique within a component type.
    void AddOrReplaceField(FieldInfo _f) {
        for (auto& f : m_type->m_fields)
            if (f.name == _f.name) {
                f = std::move(_f);
                return;
            }
        m_type->m_fields.push_back(std::move(_f));
    }
    ComponentType* m_type;
};

template <class T>
class StructBuilder {
public:
    explicit StructBuilder(StructInfo* _i) : m_info(_i) {}
    template <class M>
    StructBuilder& Field(const std::string& _name, M T::*_member) {
        FieldInfo f;
        f.name = _name;
        f.read = [_member](const nlohmann::json& _j, void* _o, ReadContext& _ctx) {
            // Here the pointer is to the record itself, so a single cast is enough.
            return FieldCodec<M>::Read(_j, static_cast<T*>(_o)->*_member, _ctx);
        };
        f.write = [_member](const void* _o, WriteContext& _ctx) { return FieldCodec<M>::Write(static_cast<const T*>(_o)->*_member, _ctx); };
        f.copy = [_member](void* _d, const void* _s) { static_cast<T*>(_d)->*_member = static_cast<const T*>(_s)->*_member; };
        f.remap = [_member](void* _o, const RemapContext& _ctx) { FieldCodec<M>::Remap(static_cast<T*>(_o)->*_member, _ctx); };
        // Appends without looking for an equal name; AddStruct empties the list first, so
        // registering a record again does not double its fields.
        m_info->fields.push_back(std::move(f));
        return *this;
    }

private:
    StructInfo* m_info;
};

/// Process-wide table of component types and records. Each module registers its types from one function.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    /// Registers (or re-registers) a component type under `_name`.
    template <class T>
    ComponentTypeBuilder<T> AddComponent(const std::string& _name) {
        // The slot comes back without fields, operations or base, so a repeated registration has
        // to declare all of them again.
        ComponentType* t = Slot(_name, typeid(T));
        // Decided at compile time, because `new T()` would not compile for an abstract type. Such
        // types are still registered and can serve as a base.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            t->m_factory = [] { return std::unique_ptr<Component>(new T()); };
        } else {
            t->m_factory = [] { return std::unique_ptr<Component>(); };
        }
        // Worked out from T at registration and later handed to AttachComponent along with the
        // type.
        t->m_hooks = HookMaskOf<T>();
        return ComponentTypeBuilder<T>(t);
    }

    /// Registers a plain record readable as a field.
    template <class T>
    StructBuilder<T> AddStruct(const std::string& _name) {
        // The record object is reused on a repeated registration, so a StructDescriptor pointer
        // set earlier stays valid.
        auto& info = m_structs[_name];
        if (!info) info = std::make_unique<StructInfo>();
        info->name = _name;
        info->fields.clear();
        StructDescriptor<T>::info = info.get();
        return StructBuilder<T>(info.get());
    }

    /// Names for an enumeration read from text in scene data.
    template <class E>
    void AddEnum(std::vector<std::pair<std::string, int>> _names) {
        auto& slot = m_enums[typeid(E)];
        slot = std::make_unique<std::vector<std::pair<std::string, int>>>(std::move(_names));
        // Must follow the assignment above, which frees the previous table that this pointer may
        // still name.
        EnumNames<E>::table = slot.get();
    }

    const ComponentType* Find(const std::string& _name) const;
    const ComponentType* Find(std::type_index _type) const;
    std::vector<const ComponentType*> All() const;

private:
    ComponentType* Slot(const std::string& _name, std::type_index _type);
    // Owns the types; m_byType holds plain pointers into it. Each type is allocated separately, so
    // its address survives growth of the map.
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> m_byName;
    std::unordered_map<std::type_index, ComponentType*> m_byType;
    std::unordered_map<std::string, std::unique_ptr<StructInfo>> m_structs;
    std::unordered_map<std::type_index, std::unique_ptr<std::vector<std::pair<std::string, int>>>> m_enums;
};

template <class T>
template <class B>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Base() {
    // Limits inheritance to true C++ bases, which the static casts inside the inherited functions
    // rely on.
    static_assert(std::is_base_of_v<B, T>);
    const ComponentType* b = TypeRegistry::Get().Find(typeid(B));
    // An unregistered base adds nothing, and m_base stays null.
    if (!b) return *this;
    m_type->m_base = b;
    // Base fields replace fields of the same name already present, so Base() belongs before the
    // Field() calls that are meant to override them.
    for (const auto& f : b->m_fields) AddOrReplaceField(f);
    // Unlike the fields, emplace keeps an operation that is already there, so the derived type's
    // own version wins in either order.
    for (const auto& [n, op] : b->m_ops) m_type->m_ops.emplace(n, op);
    return *this;
}

template <class C>
bool FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>::Read(const nlohmann::json& _j, Ref<C>& _v, ReadContext& _ctx) {
    if (_j.is_null()) {
        _v.Reset();
        return true;
    }
    // Both reference forms end in this pointer, so the check for a wrong type is made in one place
    // below.
    C* typed = nullptr;
    if (_j.is_object() && _j.contains("entity")) {
        // {"entity": id} picks the first component of the field's type on that entity.
        Entity* e = _ctx.ResolveEntity(_j);
        if (!e) return true;  // dangling: already reported
        typed = e->template GetComponent<C>();
    } else {
        Component* c = nullptr;
        if (!ReadComponentRef(_j, c, _ctx)) return false;
        if (!c) return true;  // dangling: already reported
        // The component was found by name and may be of any type, so its real type is tested
        // against the field's.
        typed = dynamic_cast<C*>(c);
    }
    // Also reached when the entity exists but has no component of type C. The field keeps its old
    // value, and true is returned because the error is already logged.
    if (!typed) {
        _ctx.Error("reference to a component of another type");
        return true;
    }
    _v = Ref<C>(typed);
    return true;
}

}  // namespace engine

#include "engine/core/field_codecs_math.hpp"
