#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/entity.hpp"
#include "engine/core/engine_system.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/template_ref.hpp"
#include "engine/core/time.hpp"
#include "engine/core/value.hpp"

namespace engine {

class TemplateLibrary;
class FileSystem;

/// How the engine is set up; the `ozla` switches fill it.
struct EngineConfig {
    std::string assetPath;  // empty: the folder "assets" next to the executable
    std::string dataPath;   // empty: the per-user preferences folder
    bool lockstep = false;  // fixed frame length, exactly one physics step per frame at scale 1
    float lockstepFrame = 1.f / 60.f;
    bool headless = false;
};

/// The runtime: owns scenes, entities, clocks, routines and services, and runs the frame loop.
/// One engine is current at a time (`Engine::Current()`); tests make a fresh one per case.
class Engine {
public:
    explicit Engine(EngineConfig _config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine made last and still alive; null when none.
    static Engine* Current();

    const EngineConfig& config() const { return m_config; }
    SceneManager& scenes() { return *m_scenes; }
    TemplateLibrary& templates() { return *m_templates; }
    FileSystem& files() { return *m_files; }
    TimeState& time() { return m_time; }

    /// Switches lockstep mode on or off from the next frame (a replay needs it: its events are stamped in frames).
    void SetLockstep(bool _on) { m_config.lockstep = _on; }
    /// Runs one frame. `_realDelta` is ignored in lockstep mode.
    void Frame(double _realDelta);
    /// Runs `_count` lockstep frames.
    void RunFrames(int _count);
    /// True between the start and the end of Frame().
    bool InFrame() const { return m_inFrame; }

    // ---- Entities ----
    /// A new active root entity in the active scene (or `_scene`). Components added to it wake at once.
    Entity* CreateEntity(const std::string& _name, Scene* _scene = nullptr);
    /// Copies a template or a live entity with its children; references inside the copy point into the copy.
    /// The copy is active unless `_active` is false; Awake/OnEnable run before this returns.
    Entity* Instantiate(const Entity& _original, Transform* _parent = nullptr, bool _active = true);
    Entity* Instantiate(const Entity& _original, const glm::vec3& _position, const glm::quat& _rotation, Transform* _parent = nullptr,
                        bool _active = true);
    Entity* Instantiate(const TemplateRef& _template, Transform* _parent = nullptr, bool _active = true);
    /// Destroys at the end of the current frame phase (or after `_delay` seconds of game time). Refs read null at once.
    void Destroy(Object* _object, float _delay = 0.f);
    /// Destroys now; avoid inside a phase unless the object is known to be idle.
    void DestroyImmediate(Object* _object);

    Entity* FindWithTag(const std::string& _tag) const;
    std::vector<Entity*> FindGameObjectsWithTag(const std::string& _tag) const;
    /// An active entity by name, or by path "root/child".
    Entity* Find(const std::string& _name) const;
    template <class T>
    T* FindObjectOfType(bool _includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool _includeInactive = false) const;
    /// Visits every entity of every loaded scene (persistent one included), depth first.
    void ForEachEntity(const std::function<void(Entity&)>& _visit, bool _includeInactive = true) const;

    /// Calls the operation `_name` on every active and enabled behaviour that has it; one failing receiver never stops the rest.
    void Broadcast(const std::string& _name, const Value& _value = Value{});

    // ---- Services ----
    template <class T>
    T* AddSystem(std::unique_ptr<T> _system);
    template <class T>
    T* GetSystem() const;

    // ---- Internal hooks used by entities, components and routines ----
    void OnComponentAttached(Component& _c, unsigned _hooks);
    void OnActivationChanged(Entity& _root);
    void OnComponentEnabledChanged(Component& _c);
    void RegisterRoutine(std::shared_ptr<RoutineState> _state);
    void StopRoutinesOf(Behaviour& _owner);
    void QueueStart(Component& _c);
    void RemoveBehaviour(Behaviour& _b);
    /// Lifecycle hooks running outside a frame (activation cascades, scene wake-up) hold destruction back
    /// until the outermost one ends, so a hook that destroys things never frees what the cascade still walks.
    void BeginLifecycleDispatch() { ++m_lifecycleDepth; }
    void EndLifecycleDispatch();

private:
    friend class ObjectLifecycle;
    friend class SceneManager;
    struct ListEntry;
    void RunStarts();
    void RunFixedStep();
    void RunRoutines(RoutineWait::Kind _phase);
    void FlushDestroyed();
    void EndPhase();
    void CompactLists();
    void AddToLists(Behaviour& _b);
    void DestroyNow(Object* _object);
    /// Copies `_original` under `_parent` (or into the active scene) without waking it.
    Entity* PlaceCopy(const Entity& _original, Transform* _parent, bool _active);
    void DispatchPhase(int _list, void (Behaviour::*_hook)());

    EngineConfig m_config;
    TimeState m_time;
    std::unique_ptr<FileSystem> m_files;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<TemplateLibrary> m_templates;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    // A handful of systems, asked for by behaviours many times a frame: a short list beats hashing the type.
    std::vector<std::pair<std::type_index, EngineSystem*>> m_systemsByType;

    std::vector<Behaviour*> m_lists[3];  // fixed, update, late; null entries are compacted at frame end
    bool m_listsDirty = false;
    std::vector<Ref<Component>> m_pendingStarts;
    std::vector<std::shared_ptr<RoutineState>> m_routines;
    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<Ref<Object>> m_destroySpare;  // FlushDestroyed trades it with the queue, keeping both lists' room
    std::vector<std::pair<double, Ref<Object>>> m_delayedDestroy;
    bool m_inFrame = false;
    int m_lifecycleDepth = 0;
    Engine* m_previous = nullptr;
};

/// Shorthands for the current engine, as game code uses them.
Entity* Instantiate(const TemplateRef& _template, Transform* _parent = nullptr, bool _active = true);
Entity* Instantiate(const Entity& _original, const glm::vec3& _position, const glm::quat& _rotation, Transform* _parent = nullptr,
                    bool _active = true);
void Destroy(Object* _object, float _delay = 0.f);
void DestroyImmediate(Object* _object);
Entity* FindWithTag(const std::string& _tag);
std::vector<Entity*> FindGameObjectsWithTag(const std::string& _tag);
Entity* FindEntity(const std::string& _name);
void DontDestroyOnLoad(Entity& _entity);

template <class T>
T* Engine::FindObjectOfType(bool _includeInactive) const {
    T* found = nullptr;
    ForEachEntity(
        [&](Entity& _e) {
            if (found || (!_includeInactive && !_e.activeInHierarchy())) return;
            if (T* t = _e.GetComponent<T>()) found = t;
        },
        _includeInactive);
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool _includeInactive) const {
    std::vector<T*> out;
    ForEachEntity(
        [&](Entity& _e) {
            if (!_includeInactive && !_e.activeInHierarchy()) return;
            for (T* t : _e.GetComponents<T>()) out.push_back(t);
        },
        _includeInactive);
    return out;
}

template <class T>
T* Engine::AddSystem(std::unique_ptr<T> _system) {
    T* raw = _system.get();
    const auto known = std::find_if(m_systemsByType.begin(), m_systemsByType.end(), [](const auto& _e) { return _e.first == typeid(T); });
    if (known != m_systemsByType.end()) known->second = raw;
    else m_systemsByType.emplace_back(typeid(T), raw);
    m_systems.push_back(std::move(_system));
    std::stable_sort(m_systems.begin(), m_systems.end(), [](const auto& _a, const auto& _b) { return _a->Order() < _b->Order(); });
    return raw;
}

template <class T>
T* Engine::GetSystem() const {
    for (const auto& [type, system] : m_systemsByType)
        if (type == typeid(T)) return static_cast<T*>(system);
    return nullptr;
}

}  // namespace engine
