#pragma once
#include <memory>
#include <string>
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
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->Object::IsAlive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->Object::IsAlive()) out.push_back(t);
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
