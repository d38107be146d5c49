#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;
class Entity;
Component* AttachNewComponent(Entity& _entity, std::unique_ptr<Component> _component, const ComponentType* _type, unsigned _hooks);

/// A named thing in a scene: a transform and a list of components.
class Entity final : public Object {
public:
    explicit Entity(std::string _name = "Entity");
    ~Entity() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string _name) { m_name = std::move(_name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string _tag) { m_tag = std::move(_tag); }
    bool CompareTag(const std::string& _tag) const { return m_tag == _tag; }
    int layer() const { return m_layer; }
    void SetLayer(int _layer) { m_layer = _layer; }

    bool activeSelf() const { return m_activeSelf; }
    /// Own flag and every ancestor's.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Cascades OnEnable/OnDisable over the children; deactivation stops their routines.
    void SetActive(bool _active);

    /// The scene this entity (or its root) lives in; null for template prototypes.
    Scene* scene() const { return m_scene; }
    Transform& transform() const { return *m_transform; }

    /// Adds a component at run time; Awake/OnEnable run at once if the entity is active.
    template <class T>
    T* AddComponent();
    /// Adds a registered component type by name; null for an unknown type.
    Component* AddComponent(const std::string& _typeName);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool _includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool _includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool _includeInactive = false) const;
    /// The first component whose registered type name is `_typeName` (bases count).
    Component* GetComponentByName(const std::string& _typeName) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Whether this entity is a prototype held by the template library (never awoken).
    bool IsPrototype() const { return m_prototype; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class ObjectLifecycle;
    friend class TemplateLibrary;
    friend class SceneLoader;
    friend Component* AttachNewComponent(Entity&, std::unique_ptr<Component>, const ComponentType*, unsigned);

    Component* AttachComponent(std::unique_ptr<Component> _component, const ComponentType* _type, unsigned _hooks);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_prototype = false;
    bool m_destroyQueued = false;
    Scene* m_scene = nullptr;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

Component* AttachNewComponent(Entity& _entity, std::unique_ptr<Component> _component, const ComponentType* _type, unsigned _hooks);
const ComponentType* RegisteredTypeOf(const std::type_info& _type);

namespace detail {

/// Which concrete classes are a given target type, by the address of their type_info: 1 yes, 0 no, -1 not seen.
/// A class met under two type_info addresses only takes two entries, so an answer is never wrong.
class CastMemo {
public:
    int Find(const std::type_info* _type) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = Hash(_type) & mask;; i = (i + 1) & mask) {
            if (m_slots[i].type == _type) return m_slots[i].is ? 1 : 0;
            if (!m_slots[i].type) return -1;
        }
    }
    void Add(const std::type_info* _type, bool _is) {
        if ((m_used + 1) * 2 > m_slots.size()) {
            std::vector<Slot> old(m_slots.size() * 2);
            old.swap(m_slots);
            m_used = 0;
            for (const Slot& s : old)
                if (s.type) Put(s);
        }
        Put({_type, _is});
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    static std::size_t Hash(const void* _p) {
        const auto v = reinterpret_cast<std::uintptr_t>(_p);
        return static_cast<std::size_t>((v >> 4) ^ (v >> 13));
    }
    void Put(const Slot& _s) {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = Hash(_s.type) & mask;
        while (m_slots[i].type) i = (i + 1) & mask;
        m_slots[i] = _s;
        ++m_used;
    }
    std::vector<Slot> m_slots = std::vector<Slot>(32);
    std::size_t m_used = 0;
};

}  // namespace detail

/// `dynamic_cast<T*>(_c)` for component lookups: the answer for each concrete class is worked out once, as a
/// cast walks the class chain comparing type names at every step and lookups run many times a frame.
template <class T>
T* ComponentCast(Component* _c) {
    if constexpr (std::is_same_v<T, Component>) {
        return _c;
    } else if constexpr (requires(Component* _p) { static_cast<T*>(_p); }) {
        if (!_c) return nullptr;
        static thread_local detail::CastMemo memo;
        const std::type_info* type = &typeid(*_c);
        const int known = memo.Find(type);
        if (known >= 0) return known ? static_cast<T*>(_c) : nullptr;
        T* t = dynamic_cast<T*>(_c);
        memo.Add(type, t != nullptr);
        return t;
    } else {
        return dynamic_cast<T*>(_c);
    }
}

template <class T>
T* Entity::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_same_v<T, Transform>, "every entity already has a transform");
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AttachComponent(std::move(c), RegisteredTypeOf(typeid(T)), HookMaskOf<T>());
    return raw;
}

template <class T>
T* Entity::GetComponent() const {
    for (const auto& c : m_components)
        if (auto* t = ComponentCast<T>(c.get()); t && t->Object::IsAlive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = ComponentCast<T>(c.get()); t && t->Object::IsAlive()) out.push_back(t);
    return out;
}

template <class T>
T* Entity::GetComponentInChildren(bool _includeInactive) const {
    if (!_includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (std::size_t i = 0; i < m_transform->childCount(); ++i)
        if (T* t = m_transform->GetChild(i).entity().GetComponentInChildren<T>(_includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponentsInChildren(bool _includeInactive) const {
    std::vector<T*> out;
    if (!_includeInactive && !m_activeInHierarchy) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (std::size_t i = 0; i < m_transform->childCount(); ++i)
        for (T* t : m_transform->GetChild(i).entity().GetComponentsInChildren<T>(_includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Entity::GetComponentInParent(bool _includeInactive) const {
    for (const Transform* t = m_transform; t; t = t->parent()) {
        const Entity& e = t->entity();
        if (!_includeInactive && !e.activeInHierarchy()) continue;
        if (T* c = e.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return m_entity->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool _i) const { return m_entity->GetComponentInChildren<T>(_i); }
template <class T>
T* Component::GetComponentInParent(bool _i) const { return m_entity->GetComponentInParent<T>(_i); }

}  // namespace engine
