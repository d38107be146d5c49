#pragma once
#include <string>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/template_ref.hpp"

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace ozla {

/// Keeps one live copy per entity template (keyed by the template's name) under its own persistent entity,
/// and hands it out again instead of making new ones. Every static operation does nothing (answering null)
/// when there is no shared pool.
class EffectPool : public engine::Behaviour {
public:
    static EffectPool* sharedInstance;

    /// Template name to its one copy; an entry may outlive its copy until it is replaced or dropped.
    std::unordered_map<std::string, engine::Ref<engine::Entity>> m_Pool;

    /// New copy at the template's own placement, top level of the current scene.
    static engine::Entity* CreateObject(const engine::Entity* _Object, bool _Active);
    /// New copy at a world position and rotation, under the pool's entity.
    static engine::Entity* CreateObject(const engine::Entity* _Object, const glm::vec3& _Position, const glm::quat& _Rotation,
                                        bool _Active);
    /// New copy at a world position and rotation under `_Parent`.
    static engine::Entity* CreateObject(const engine::Entity* _Object, const glm::vec3& _Position, const glm::quat& _Rotation,
                                        engine::Transform* _Parent, bool _Active);
    /// New copy under `_Parent`, the template's placement taken relative to it.
    static engine::Entity* CreateObject(const engine::Entity* _Object, engine::Transform* _Parent, bool _Active);

    /// The same four forms for a template named by asset path.
    static engine::Entity* CreateObject(const engine::TemplateRef& _Object, bool _Active);
    static engine::Entity* CreateObject(const engine::TemplateRef& _Object, const glm::vec3& _Position, const glm::quat& _Rotation,
                                        bool _Active);
    static engine::Entity* CreateObject(const engine::TemplateRef& _Object, const glm::vec3& _Position, const glm::quat& _Rotation,
                                        engine::Transform* _Parent, bool _Active);
    static engine::Entity* CreateObject(const engine::TemplateRef& _Object, engine::Transform* _Parent, bool _Active);

    /// Switches a template's copy on or off, making it (switched off) first when it has none.
    static void Active(const engine::Entity* _Object, bool _Active);
    static void Active(const engine::TemplateRef& _Object, bool _Active);
    /// Switches the copy registered under `_Name` on or off; nothing when there is none.
    static void Active(const std::string& _Name, bool _Active);

    /// Gives a copy back: switched off and hung under the pool's entity. Nothing is destroyed.
    static void DestroyPoolObject(engine::Entity* l_Object);
    /// Hangs an entity under the pool's entity (keeping its world placement) so it survives its owner.
    static void SetPoolAsParent(engine::Entity* _Object);
    /// Gathers every live copy under the pool's entity and drops entries whose copies are gone.
    /// Call before a scene change so copies parented into a stage are not unloaded with it.
    static void GetAllObjectsAsChildren();

    /// Scene-loaded listener: after a Single load, switches every live copy off; additive loads change nothing.
    void OnSceneLoaded(engine::Scene& _Scene, engine::LoadSceneMode _Mode);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Entity* Reuse(const std::string& _key);
    int m_listenerToken = 0;
};

}  // namespace ozla
