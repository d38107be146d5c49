/*
 * Hands out entity copies keyed by template name and takes them back without destroying them. Each
 * CreateObject form that takes an entity asks Reuse for the registered copy first and instantiates
 * and registers a new one only when there is none; the TemplateRef forms load the prototype and
 * forward to these. DestroyPoolObject switches a copy off and hangs it under the pool, but its map
 * entry stays, which is how the next request finds it. Entries hold references that can go dead,
 * so each walk or lookup drops those it meets.
 */
#include "game/effects/effect_pool.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

EffectPool* EffectPool::sharedInstance = nullptr;

namespace {

// Needs a shared pool; callers check for one before they get here.
engine::Transform* PoolTransform() { return &EffectPool::sharedInstance->transform(); }

// A missing pool is a quiet no, while a null template is logged with the name of the operation
// that received it.
bool Usable(const engine::Entity* _template, const char* _op) {
    if (!EffectPool::sharedInstance) return false;
    if (!_template) {
        engine::Log::Error(std::string("EffectPool.") + _op + ": no template given");
        return false;
    }
    return true;
}

const engine::Entity* PrototypeOf(const engine::TemplateRef& _ref) {
    // Tested before loading, so without a pool no template is loaded and no error is logged.
    if (!EffectPool::sharedInstance) return nullptr;
    const engine::Entity* proto = _ref.Prototype();
    if (!proto) engine::Log::Error("EffectPool: template '" + _ref.path + "' cannot be loaded");
    return proto;
}

}  // namespace

void EffectPool::Awake() {
    // Only the pool that wins the claim goes on to listen for scene loads.
    if (!ClaimSharedInstance(sharedInstance, *this, {.removeEntity = false})) return;
    if (engine::Engine* e = engine::Engine::Current())
        m_listenerToken = e->scenes().AddSceneLoadedListener(
            [self = engine::Ref<EffectPool>(this)](engine::Scene& _s, engine::LoadSceneMode _m) {
                if (EffectPool* p = self.get()) p->OnSceneLoaded(_s, _m);
            });
}

void EffectPool::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
    // Zero means no listener was added, as for a pool that lost the claim.
    if (m_listenerToken != 0)
        if (engine::Engine* e = engine::Engine::Current()) e->scenes().RemoveSceneLoadedListener(m_listenerToken);
    m_listenerToken = 0;
}

// Returns the copy whether or not it is in use: asking twice for the same template gives the same
// entity twice. Two templates that share a name share an entry too, so names must differ between
// templates.
engine::Entity* EffectPool::Reuse(const std::string& _key) {
    auto it = m_Pool.find(_key);
    if (it == m_Pool.end()) return nullptr;
    if (engine::Entity* copy = it->second.get()) return copy;
    m_Pool.erase(it);  // its copy went with a scene or other code
    return nullptr;
}

engine::Entity* EffectPool::CreateObject(const engine::Entity* _Object, bool _Active) {
    if (!Usable(_Object, "CreateObject")) return nullptr;
    EffectPool& pool = *sharedInstance;
    if (engine::Entity* copy = pool.Reuse(_Object->name())) {
        // Passing false leaves a reused copy in whatever state it is in; it does not switch it
        // off. Its placement and parent are also left as they were.
        if (_Active) copy->SetActive(true);
        return copy;
    }
    engine::Entity* copy = engine::Engine::Current()->Instantiate(*_Object, nullptr, true);
    if (copy) pool.m_Pool[_Object->name()] = copy;
    return copy;
}

engine::Entity* EffectPool::CreateObject(const engine::Entity* _Object, const glm::vec3& _Position, const glm::quat& _Rotation,
                                         bool _Active) {
    if (!Usable(_Object, "CreateObject")) return nullptr;
    EffectPool& pool = *sharedInstance;
    if (engine::Entity* copy = pool.Reuse(_Object->name())) {
        // Only the pose changes on reuse. The copy stays under its current parent, while a new one
        // starts under the pool.
        copy->transform().SetRotation(_Rotation);
        copy->transform().SetPosition(_Position);
        if (_Active) copy->SetActive(true);
        return copy;
    }
    engine::Entity* copy = engine::Engine::Current()->Instantiate(*_Object, _Position, _Rotation, PoolTransform(), true);
    if (copy) pool.m_Pool[_Object->name()] = copy;
    return copy;
}

engine::Entity* EffectPool::CreateObject(const engine::Entity* _Object, const glm::vec3& _Position, const glm::quat& _Rotation,
                                         engine::Transform* _Parent, bool _Active) {
    if (!Usable(_Object, "CreateObject")) return nullptr;
    EffectPool& pool = *sharedInstance;
    if (engine::Entity* copy = pool.Reuse(_Object->name())) {
        // The world pose is set after the change of parent, so the copy ends exactly at the given
        // position and rotation wherever the parent stands.
        copy->transform().SetParent(_Parent, true);
        copy->transform().SetRotation(_Rotation);
        copy->transform().SetPosition(_Position);
        if (_Active) copy->SetActive(true);
        return copy;
    }
    engine::Entity* copy = engine::Engine::Current()->Instantiate(*_Object, _Position, _Rotation, _Parent, true);
    if (copy) pool.m_Pool[_Object->name()] = copy;
    return copy;
}

engine::Entity* EffectPool::CreateObject(const engine::Entity* _Object, engine::Transform* _Parent, bool _Active) {
    if (!Usable(_Object, "CreateObject")) return nullptr;
    EffectPool& pool = *sharedInstance;
    if (engine::Entity* copy = pool.Reuse(_Object->name())) {
        // A reused copy keeps its world placement under the new parent; only a new one takes the
        // template's placement relative to that parent.
        copy->transform().SetParent(_Parent, true);
        if (_Active) copy->SetActive(true);
        return copy;
    }
    engine::Entity* copy = engine::Engine::Current()->Instantiate(*_Object, _Parent, true);
    if (copy) pool.m_Pool[_Object->name()] = copy;
    return copy;
}

engine::Entity* EffectPool::CreateObject(const engine::TemplateRef& _Object, bool _Active) {
    const engine::Entity* proto = PrototypeOf(_Object);
    // PrototypeOf has already logged a failed load, so null is returned here without a second
    // message from Usable.
    return proto ? CreateObject(proto, _Active) : nullptr;
}
engine::Entity* EffectPool::CreateObject(const engine::TemplateRef& _Object, const glm::vec3& _Position, const glm::quat& _Rotation,
                                         bool _Active) {
    const engine::Entity* proto = PrototypeOf(_Object);
    return proto ? CreateObject(proto, _Position, _Rotation, _Active) : nullptr;
}
engine::Entity* EffectPool::CreateObject(const engine::TemplateRef& _Object, const glm::vec3& _Position, const glm::quat& _Rotation,
                                         engine::Transform* _Parent, bool _Active) {
    const engine::Entity* proto = PrototypeOf(_Object);
    return proto ? CreateObject(proto, _Position, _Rotation, _Parent, _Active) : nullptr;
}
engine::Entity* EffectPool::CreateObject(const engine::TemplateRef& _Object, engine::Transform* _Parent, bool _Active) {
    const engine::Entity* proto = PrototypeOf(_Object);
    return proto ? CreateObject(proto, _Parent, _Active) : nullptr;
}

void EffectPool::Active(const engine::Entity* _Object, bool _Active) {
    if (!Usable(_Object, "Active")) return;
    engine::Entity* copy = sharedInstance->Reuse(_Object->name());
    // Reuse has just dropped any dead entry, so this call makes and registers a fresh copy. The
    // wanted state is then applied on the next line for old and new copies alike.
    if (!copy) copy = CreateObject(_Object, false);
    if (copy) copy->SetActive(_Active);
}

void EffectPool::Active(const engine::TemplateRef& _Object, bool _Active) {
    if (const engine::Entity* proto = PrototypeOf(_Object)) Active(proto, _Active);
}

void EffectPool::Active(const std::string& _Name, bool _Active) {
    if (!sharedInstance) return;
    // A name alone gives no template to copy from, so nothing is created here.
    if (engine::Entity* copy = sharedInstance->Reuse(_Name)) copy->SetActive(_Active);
}

void EffectPool::DestroyPoolObject(engine::Entity* l_Object) {
    if (!sharedInstance || !l_Object || !l_Object->IsAlive()) return;
    // Nothing checks that the entity came from the pool: one that is not registered is switched
    // off and hung here too, but CreateObject will not find it again.
    l_Object->SetActive(false);
    l_Object->transform().SetParent(PoolTransform(), true);
}

void EffectPool::SetPoolAsParent(engine::Entity* _Object) {
    if (!sharedInstance || !_Object || !_Object->IsAlive()) return;
    _Object->transform().SetParent(PoolTransform(), true);
}

void EffectPool::GetAllObjectsAsChildren() {
    if (!sharedInstance) return;
    auto& pool = sharedInstance->m_Pool;
    for (auto it = pool.begin(); it != pool.end();) {
        if (engine::Entity* copy = it->second.get()) {
            copy->transform().SetParent(PoolTransform(), true);
            ++it;
        } else {
            // erase returns the next entry, so the iterator moves on only in the other branch;
            // advancing in both would skip entries.
            it = pool.erase(it);
        }
    }
}

void EffectPool::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode _Mode) {
    // An additive load leaves the running scene in place, so its effects may still be playing and
    // are left alone.
    if (_Mode != engine::LoadSceneMode::Single) return;
    for (auto it = m_Pool.begin(); it != m_Pool.end();) {
        if (engine::Entity* copy = it->second.get()) {
            // The entry is kept, so the next request in the new scene reuses this copy.
            copy->SetActive(false);
            ++it;
        } else {
            it = m_Pool.erase(it);
        }
    }
}

}  // namespace ozla
