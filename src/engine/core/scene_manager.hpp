#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/scene.hpp"

namespace engine {

class Entity;
class Engine;

/// Progress of an asynchronous load or unload; completes on a later frame.
class AsyncOperation {
public:
    bool isDone() const { return m_done; }
    float progress() const { return m_done ? 1.f : 0.f; }
    /// Failed loads (missing scene) complete too, with succeeded() false.
    bool succeeded() const { return m_succeeded; }
    /// Called once on completion, on the main thread. Added after completion: called at once.
    void OnCompleted(std::function<void(AsyncOperation&)> _callback);

private:
    friend class SceneManager;
    void Complete(bool _ok);
    bool m_done = false;
    bool m_succeeded = false;
    std::vector<std::function<void(AsyncOperation&)>> m_callbacks;
};

/// Loads and unloads scenes, keeps the active scene and the persistent scene, raises scene-loaded notifications.
class SceneManager {
public:
    explicit SceneManager(Engine& _engine);
    ~SceneManager();

    /// Reads the build list (assets/scenes/build.json); answers false when it cannot.
    bool LoadBuildList(const std::string& _path);
    int sceneCountInBuildSettings() const { return static_cast<int>(m_buildList.size()); }
    /// -1 when the name is not in the build list.
    int BuildIndexOf(const std::string& _name) const;
    std::string NameOfBuildIndex(int _index) const;

    /// Loads now (outside a frame) or at the end of the current frame phase (inside one). False for an unknown scene,
    /// and, outside a frame, for a file that cannot be read or is not a scene document (nothing is unloaded then).
    bool LoadScene(const std::string& _name, LoadSceneMode _mode = LoadSceneMode::Single);
    bool LoadScene(int _buildIndex, LoadSceneMode _mode = LoadSceneMode::Single);
    /// Loads on a later frame; the operation completes then, after the scene's Awake/OnEnable.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& _name, LoadSceneMode _mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int _buildIndex, LoadSceneMode _mode = LoadSceneMode::Single);
    /// Unloads on a later frame; null when no such scene is loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& _name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int _buildIndex);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* _scene);

    /// Loads scene data from a JSON text as a new scene (tests, tools). Never fails as a whole.
    Scene* LoadSceneFromText(const std::string& _name, const std::string& _json, LoadSceneMode _mode = LoadSceneMode::Additive,
                             const std::string& _fileForErrors = "<text>");
    /// An empty scene made at run time.
    Scene* CreateScene(const std::string& _name);

    Scene* GetActiveScene() const { return m_active; }
    bool SetActiveScene(Scene* _scene);
    Scene* GetSceneByName(const std::string& _name) const;
    Scene* GetSceneByBuildIndex(int _index) const;
    int sceneCount() const;
    /// Loaded scenes in load order (the persistent scene is not counted).
    Scene* GetSceneAt(int _index) const;
    /// Every scene, the persistent one last.
    std::vector<Scene*> AllScenes() const;
    Scene& persistentScene() { return *m_persistent; }

    /// Moves a root entity (or the root of its hierarchy) into the persistent scene.
    void DontDestroyOnLoad(Entity& _entity);
    /// Moves a root entity into another scene; a child is detached first.
    void MoveGameObjectToScene(Entity& _entity, Scene& _scene);

    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;
    /// Raised after a scene's entities are created and awoken; answers a token.
    int AddSceneLoadedListener(LoadedListener _listener);
    void RemoveSceneLoadedListener(int _token);
    using UnloadedListener = std::function<void(const std::string& _name, int _buildIndex)>;
    int AddSceneUnloadedListener(UnloadedListener _listener);
    void RemoveSceneUnloadedListener(int _token);

    /// Engine hooks: run queued work at a safe point.
    void ProcessAsync();
    void ProcessDeferred();
    bool HasDeferred() const { return !m_deferred.empty(); }
    void UnloadAllNow();

    /// A queued load or unload (internal).
    struct Pending {
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool unload = false;
        Scene* scene = nullptr;
        std::uint64_t requestFrame = 0;
        std::shared_ptr<AsyncOperation> op;
        std::string name;  // for scenes outside the build list
        int handle = 0;    // unloads: the scene's handle, checked before use
    };

private:
    Scene* DoLoad(const Pending& _p);
    Scene* Install(const std::string& _name, int _buildIndex, const nlohmann::json& _doc, const std::string& _file, LoadSceneMode _mode);
    std::vector<Scene*> AllLoaded() const;
    void DoUnload(Scene* _scene);
    void RaiseLoaded(Scene& _scene, LoadSceneMode _mode);

    Engine& m_engine;
    std::vector<std::string> m_buildList;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    int m_nextHandle = 1;
    std::vector<Pending> m_pending;
    std::vector<Pending> m_deferred;
    std::vector<std::pair<int, LoadedListener>> m_loadedListeners;
    std::vector<std::pair<int, UnloadedListener>> m_unloadedListeners;
    int m_nextToken = 1;
};

}  // namespace engine
