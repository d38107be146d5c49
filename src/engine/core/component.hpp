#pragma once
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class Entity;
class Transform;
class ComponentType;
class Engine;

/// Base of everything attached to an entity. Owned by its entity.
/// Lifecycle hooks are called by the engine only; see docs/architecture.md for the order.
class Component : public Object {
public:
    Component();
    ~Component() override;

    /// The owning entity; valid for the component's whole life.
    Entity& entity() const { return *m_entity; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& _tag) const;

    /// Components with an enabled flag (behaviours, colliders, renderers) honour it; others ignore it.
    bool enabled() const { return m_enabled; }
    /// Calls OnEnable/OnDisable when the effective state changes.
    void SetEnabled(bool _enabled);
    /// Enabled and on an entity that is active in the hierarchy.
    bool isActiveAndEnabled() const { return m_activeAndEnabled; }

    /// The registered type, or null for types created outside the registry.
    const ComponentType* Type() const { return m_type; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool _includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool _includeInactive = false) const;

protected:
    /// Once, when the entity is first active in the hierarchy (at creation if it is active then).
    virtual void Awake() {}
    /// Each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Each time it stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    /// Once, just before the first fixed step or frame update after the component is active and enabled.
    virtual void Start() {}
    /// Once, when destroyed, if Awake ran.
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class Entity;
    friend class ObjectLifecycle;

    Entity* m_entity = nullptr;
    const ComponentType* m_type = nullptr;
    bool m_enabled = true;
    bool m_activeAndEnabled = false;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyQueued = false;
};

/// Which per-frame hooks a type overrides; the engine only dispatches those.
enum HookMask : unsigned {
    kHookNone = 0,
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

}  // namespace engine
