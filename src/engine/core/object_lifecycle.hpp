#pragma once
#include <memory>

#include "engine/core/registry.hpp"

namespace engine {

class Entity;
class Component;
class Scene;
class Engine;

/// The engine's internal lifecycle moves: activation cascades, destruction and hierarchy copies.
/// Only the core calls these.
class ObjectLifecycle {
public:
    /// Recomputes activeInHierarchy for the subtree from the parent's state, calling Awake/OnEnable/OnDisable.
    static void RefreshActivation(Entity& _entity);
    /// Re-evaluates one component's active-and-enabled state, calling OnEnable/OnDisable.
    static void RefreshComponent(Component& _component);
    /// Takes the entity out of its owner (parent or scene) and answers ownership; null for a root prototype.
    static std::unique_ptr<Entity> Detach(Entity& _entity);
    static void SetSceneRecursive(Entity& _entity, Scene* _scene, bool _prototype);
    /// Marks the subtree's life tokens so refs read null at once.
    static void MarkDestroyRequested(Entity& _entity);
    /// OnDisable and OnDestroy over the subtree, then frees it.
    static void DestroyEntityNow(Entity& _entity);
    static void DestroyComponentNow(Component& _component);
    /// Copies a hierarchy inertly (nothing awoken); `_map` gains original → copy for every object.
    static std::unique_ptr<Entity> CloneTree(const Entity& _original, RemapContext& _map);
    /// Flag changes for entities and components not yet awoken (scene building): no hooks run.
    static void SetActiveSelfInert(Entity& _e, bool _active);
    static void SetEnabledInert(Component& _c, bool _enabled);
    /// Makes `_child` (owned, parentless) the last child of `_parent`, without activation.
    static void AdoptChild(Transform& _parent, std::unique_ptr<Entity> _child);
    /// Rebinds references of every copied component through `_map`.
    static void RemapTree(Entity& _copy, const RemapContext& _map);

private:
    static void ApplyActivation(Entity& _e, bool _parentActive);
    static void DisableTree(Entity& _e, Engine* _engine);
    static void DestroyHooks(Entity& _e, Engine* _engine);
};

}  // namespace engine
