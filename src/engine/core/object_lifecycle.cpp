/*
 * Carries out activation, destruction and copying of entity trees, and decides when component
 * hooks run. Activation walks down from an entity, waking components before enabling them, and
 * works on weak snapshots because hooks may change the tree in mid-walk. Destruction marks the
 * whole subtree first, then disables it, then runs the destroy hooks, and frees it last. Copying
 * takes two passes: CloneTree builds an inert tree and fills a map from originals to copies, and
 * RemapTree then uses the finished map to rebind references.
 */
#include "engine/core/object_lifecycle.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace engine {

namespace {

// Holds destruction back while lifecycle hooks run (see Engine::BeginLifecycleDispatch).
struct DispatchScope {
    // Read once and kept, so Begin and End reach the same engine even if the current one changes
    // during a hook. With no engine the scope does nothing.
    Engine* engine = Engine::Current();
    DispatchScope() {
        if (engine) engine->BeginLifecycleDispatch();
    }
    ~DispatchScope() {
        if (engine) engine->EndLifecycleDispatch();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

// A list borrowed for one walk and given back after it, so activating entities in play allocates nothing once
// the deepest walk has been seen; walks nest (hooks activate other entities), each level has a list of its own.
template <class T>
class BorrowedList {
public:
    // Takes over the capacity of the last list given back. With no spare, m_list starts empty and
    // allocates as it grows.
    BorrowedList() {
        if (Spares* spare = Spare(); spare && !spare->lists.empty()) {
            m_list = std::move(spare->lists.back());
            spare->lists.pop_back();
        }
    }
    ~BorrowedList() {
        // Drops the refs, and with them their hold on the life tokens, but keeps the vector's
        // capacity for the next walk.
        m_list.clear();
        if (Spares* spare = Spare()) spare->lists.push_back(std::move(m_list));
    }
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    std::vector<Ref<T>>& list() { return m_list; }

private:
    // The thread's spare lists; none once the thread is being torn down (walks then allocate as before).
    struct Spares {
        std::vector<std::vector<Ref<T>>> lists;
        // `closed` is a plain bool with no destructor, so Spare can still read it after the spare
        // lists are gone and will not touch them.
        ~Spares() { Closed() = true; }
    };
    static bool& Closed() {
        thread_local bool closed = false;
        return closed;
    }
    static Spares* Spare() {
        if (Closed()) return nullptr;
        thread_local Spares spares;
        return &spares;
    }
    std::vector<Ref<T>> m_list;
};

// Weak refs rather than pointers: a component destroyed by an earlier hook reads as null later in
// the walk, and additions to the entity do not disturb the iteration.
void Snapshot(const Entity& _e, std::vector<Ref<Component>>& _out) {
    for (const auto& c : _e.components()) _out.emplace_back(c.get());
}

void Children(const Entity& _e, std::vector<Ref<Entity>>& _out) {
    const Transform& t = _e.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) _out.emplace_back(&t.GetChild(i).entity());
}

}  // namespace

void ObjectLifecycle::RefreshComponent(Component& _c) {
    DispatchScope scope;
    const bool now = _c.m_enabled && _c.m_awoken && !_c.m_destroyQueued && _c.m_entity->activeInHierarchy();
    if (now == _c.m_activeAndEnabled) return;
    // Stored before the hook runs, so a nested refresh from inside OnEnable or OnDisable compares
    // against the new state and does not call the same hook twice.
    _c.m_activeAndEnabled = now;
    Engine* engine = Engine::Current();
    if (now) {
        _c.OnEnable();
        // OnEnable may have requested destruction, hence the IsAlive check after it. m_startQueued
        // keeps a component that is switched off and on again from being queued twice.
        if (!_c.m_started && !_c.m_startQueued && engine && _c.IsAlive()) engine->QueueStart(_c);
    } else {
        _c.OnDisable();
    }
}

void ObjectLifecycle::ApplyActivation(Entity& _e, bool _parentActive) {
    const bool now = _parentActive && _e.activeSelf() && !_e.IsPrototype() && _e.scene() != nullptr;
    // An unchanged entity ends the cascade, because its descendants take their state from it and
    // so have nothing to update.
    if (now == _e.activeInHierarchy()) return;
    _e.m_activeInHierarchy = now;
    Engine* engine = Engine::Current();
    BorrowedList<Component> components;
    Snapshot(_e, components.list());
    for (auto& ref : components.list()) {
        Component* c = ref.get();
        if (!c) continue;
        if (now && !c->m_awoken) {
            // Set before the call, so an Awake that triggers another activation of this entity
            // cannot be run a second time.
            c->m_awoken = true;
            c->Awake();
        }
        if (now && !_e.activeInHierarchy()) break;  // an Awake switched the entity off again
        RefreshComponent(*c);
        // Routines stop when the entity goes inactive; RefreshComponent alone, as when just one
        // component is disabled, leaves them running.
        if (!now && engine)
            if (auto* b = dynamic_cast<Behaviour*>(c)) engine->StopRoutinesOf(*b);
    }
    BorrowedList<Entity> children;
    Children(_e, children.list());
    // Passes the entity's present state, not `now`, since the hooks above may have changed it. If
    // an Awake switched the entity off, the children receive false.
    for (auto& child : children.list())
        if (Entity* ch = child.get()) ApplyActivation(*ch, _e.activeInHierarchy());
}

void ObjectLifecycle::RefreshActivation(Entity& _e) {
    DispatchScope scope;
    const Transform* p = _e.transform().parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    ApplyActivation(_e, p ? p->entity().activeInHierarchy() : true);
}

std::unique_ptr<Entity> ObjectLifecycle::Detach(Entity& _e) {
    std::vector<std::unique_ptr<Entity>>* list = nullptr;
    if (Transform* p = _e.transform().parent()) list = &p->m_children;
    else if (_e.scene()) list = &_e.scene()->m_roots;
    if (!list) return nullptr;
    // From the back: unloads and destruction cascades take the newest first.
    auto rit = std::find_if(list->rbegin(), list->rend(), [&](const auto& _u) { return _u.get() == &_e; });
    if (rit == list->rend()) return nullptr;
    // A reverse iterator's base() lies one past its element, so it is advanced first. In a list of
    // three with the target last, rit is rbegin() and `it` becomes begin() + 2.
    auto it = std::next(rit).base();
    // Ownership must leave the slot before the erase, which would otherwise free the entity.
    std::unique_ptr<Entity> owned = std::move(*it);
    list->erase(it);
    _e.transform().m_parent = nullptr;
    return owned;
}

void ObjectLifecycle::SetSceneRecursive(Entity& _e, Scene* _scene, bool _prototype) {
    _e.m_scene = _scene;
    _e.m_prototype = _prototype;
    for (auto& c : _e.transform().m_children) SetSceneRecursive(*c, _scene, _prototype);
}

// Components have life tokens of their own, so each is marked as well; a ref to a component does
// not look at its entity's token.
void ObjectLifecycle::MarkDestroyRequested(Entity& _e) {
    _e.Life()->destroyRequested = true;
    _e.m_destroyQueued = true;
    for (auto& c : _e.m_components) c->Life()->destroyRequested = true;
    for (auto& ch : _e.transform().m_children) MarkDestroyRequested(*ch);
}

void ObjectLifecycle::DisableTree(Entity& _e, Engine* _engine) {
    for (auto& c : _e.components()) {
        if (c->m_activeAndEnabled) {
            // Cleared before the hook, so code called from OnDisable already sees the component as
            // inactive.
            c->m_activeAndEnabled = false;
            c->OnDisable();
        }
        if (_engine)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) _engine->StopRoutinesOf(*b);
    }
    for (std::size_t i = 0; i < _e.transform().childCount(); ++i) DisableTree(_e.transform().GetChild(i).entity(), _engine);
}

void ObjectLifecycle::DestroyHooks(Entity& _e, Engine* _engine) {
    for (auto& c : _e.components()) {
        // A component that was never awoken gets no OnDestroy, which keeps the two hooks paired.
        if (c->m_awoken) c->OnDestroy();
        if (_engine)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) _engine->RemoveBehaviour(*b);
    }
    for (std::size_t i = 0; i < _e.transform().childCount(); ++i) DestroyHooks(_e.transform().GetChild(i).entity(), _engine);
}

// The order matters: refs read null before the first hook runs, and every OnDisable in the subtree
// comes before the first OnDestroy. The caller must not use `_e` afterwards.
void ObjectLifecycle::DestroyEntityNow(Entity& _e) {
    Engine* engine = Engine::Current();
    MarkDestroyRequested(_e);
    _e.m_activeInHierarchy = false;
    DisableTree(_e, engine);
    DestroyHooks(_e, engine);
    std::unique_ptr<Entity> owned = Detach(_e);
    owned.reset();
}

void ObjectLifecycle::DestroyComponentNow(Component& _c) {
    Engine* engine = Engine::Current();
    // The entity and the hierarchy depend on the transform, so the request is refused before
    // anything is marked.
    if (dynamic_cast<Transform*>(&_c)) {
        Log::Warning("a transform cannot be destroyed on its own; destroy its entity");
        return;
    }
    _c.Life()->destroyRequested = true;
    _c.m_destroyQueued = true;
    if (_c.m_activeAndEnabled) {
        _c.m_activeAndEnabled = false;
        _c.OnDisable();
    }
    auto* b = dynamic_cast<Behaviour*>(&_c);
    if (b && engine) engine->StopRoutinesOf(*b);
    if (_c.m_awoken) _c.OnDestroy();
    if (b && engine) engine->RemoveBehaviour(*b);
    auto& list = _c.m_entity->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& _u) { return _u.get() == &_c; });
    // Erasing the owning pointer frees the component, so `_c` must not be touched after this.
    if (it != list.end()) list.erase(it);
}

std::unique_ptr<Entity> ObjectLifecycle::CloneTree(const Entity& _o, RemapContext& _map) {
    auto e = std::make_unique<Entity>(_o.name());
    e->m_tag = _o.m_tag;
    e->m_layer = _o.m_layer;
    e->m_activeSelf = _o.m_activeSelf;
    Transform& t = e->transform();
    const Transform& ot = _o.transform();
    t.m_localPosition = ot.m_localPosition;
    t.m_localRotation = ot.m_localRotation;
    t.m_localScale = ot.m_localScale;
    // The entity and its transform are separate objects that refs can point to, so both get an
    // entry.
    _map.map[&_o] = e.get();
    _map.map[&ot] = &t;
    for (const auto& c : _o.m_components) {
        // The new entity already has a transform, and its values were copied above.
        if (c.get() == &ot) continue;
        const ComponentType* type = c->Type();
        if (!type) {
            Log::Warning("entity '" + _o.name() + "': a component of an unregistered type is not copied");
            continue;
        }
        std::unique_ptr<Component> copy = type->Create();
        if (!copy) continue;
        // Copied references still point at the original tree; RemapTree rebinds them once every
        // object is in the map.
        for (const auto& f : type->fields())
            if (f.copy) f.copy(copy.get(), c.get());
        copy->m_enabled = c->m_enabled;
        Component* raw = e->AttachComponent(std::move(copy), type, type->hooks());
        _map.map[c.get()] = raw;
    }
    for (const auto& ch : ot.m_children) {
        std::unique_ptr<Entity> cc = CloneTree(*ch, _map);
        cc->transform().m_parent = &t;
        t.m_children.push_back(std::move(cc));
    }
    return e;
}

void ObjectLifecycle::SetActiveSelfInert(Entity& _e, bool _active) { _e.m_activeSelf = _active; }
void ObjectLifecycle::SetEnabledInert(Component& _c, bool _enabled) { _c.m_enabled = _enabled; }

void ObjectLifecycle::AdoptChild(Transform& _parent, std::unique_ptr<Entity> _child) {
    Entity* raw = _child.get();
    raw->transform().m_parent = &_parent;
    _parent.m_children.push_back(std::move(_child));
    // The child takes over the scene and prototype flag of its parent, for its whole subtree.
    SetSceneRecursive(*raw, _parent.entity().scene(), _parent.entity().IsPrototype());
    raw->transform().Touch();
}

// Needs the map of the complete tree, since a field may refer to an object cloned later than its
// holder. Components without a registered type are passed over.
void ObjectLifecycle::RemapTree(Entity& _copy, const RemapContext& _map) {
    for (auto& c : _copy.m_components) {
        const ComponentType* type = c->Type();
        if (!type) continue;
        for (const auto& f : type->fields())
            if (f.remap) f.remap(c.get(), _map);
    }
    for (auto& ch : _copy.transform().m_children) RemapTree(*ch, _map);
}

}  // namespace engine
