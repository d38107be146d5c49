/*
 * Builds entities, takes ownership of their components and starts activation changes. Adding by
 * C++ type and adding by registered name both end in AttachComponent, which sets the back
 * pointers, tells the current engine and wakes the component if the entity is active. The
 * transform bypasses that path, as the constructor installs it directly.
 */
#include "engine/core/entity.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object_lifecycle.hpp"
#include "engine/core/registry.hpp"

namespace engine {

Entity::Entity(std::string _name) : m_name(std::move(_name)) {
    auto t = std::make_unique<Transform>();
    m_transform = t.get();
    t->m_entity = this;
    // Marked by hand, since the transform never goes through the Awake call in AttachComponent.
    t->m_awoken = true;
    m_components.push_back(std::move(t));
}

Entity::~Entity() {
    // Children first, then components, so nothing outlives what it points at.
    m_transform->m_children.clear();
    m_components.clear();
}

void Entity::SetActive(bool _active) {
    if (m_activeSelf == _active) return;
    m_activeSelf = _active;
    ObjectLifecycle::RefreshActivation(*this);
}

Component* Entity::AttachComponent(std::unique_ptr<Component> _component, const ComponentType* _type, unsigned _hooks) {
    Component* c = _component.get();
    c->m_entity = this;
    c->m_type = _type;
    m_components.push_back(std::move(_component));
    m_transform->MarkChanged();
    if (Engine* e = Engine::Current()) e->OnComponentAttached(*c, _hooks);
    if (m_activeInHierarchy) {
        Engine* engine = Engine::Current();
        // Awake may destroy this very component. The open dispatch delays the freeing, so the
        // IsAlive check below still reads valid memory and a destroyed component is not enabled.
        if (engine) engine->BeginLifecycleDispatch();
        c->m_awoken = true;
        c->Awake();
        if (c->IsAlive()) ObjectLifecycle::RefreshComponent(*c);
        if (engine) engine->EndLifecycleDispatch();
    }
    return c;
}

Component* Entity::AddComponent(const std::string& _typeName) {
    const ComponentType* type = TypeRegistry::Get().Find(_typeName);
    if (!type) {
        Log::Error("AddComponent: unknown component type '" + _typeName + "' on '" + m_name + "'");
        return nullptr;
    }
    std::unique_ptr<Component> c = type->Create();
    if (!c) {
        Log::Error("AddComponent: type '" + _typeName + "' cannot be created (abstract)");
        return nullptr;
    }
    return AttachComponent(std::move(c), type, type->hooks());
}

Component* Entity::GetComponentByName(const std::string& _typeName) const {
    for (const auto& c : m_components)
        if (c->IsAlive() && c->Type() && c->Type()->IsA(_typeName)) return c.get();
    // The constructor sets no registered type on the transform, so the loop can miss it and the
    // name is compared directly.
    if (_typeName == "Transform") return m_transform;
    return nullptr;
}

Component* AttachNewComponent(Entity& _entity, std::unique_ptr<Component> _component, const ComponentType* _type, unsigned _hooks) {
    return _entity.AttachComponent(std::move(_component), _type, _hooks);
}

const ComponentType* RegisteredTypeOf(const std::type_info& _type) { return TypeRegistry::Get().Find(std::type_index(_type)); }

}  // namespace engine
