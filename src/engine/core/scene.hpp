#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Entity;

/// A loaded scene: a name, its build index and the root entities it owns.
class Scene {
public:
    Scene(std::string _name, int _buildIndex, int _handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// -1 for scenes outside the build list (the persistent scene, scenes made at run time).
    int buildIndex() const { return m_buildIndex; }
    /// Unique per load; two loads of one file give two handles.
    int handle() const { return m_handle; }
    bool isLoaded() const { return m_loaded; }
    std::vector<Entity*> GetRootGameObjects() const;
    std::size_t rootCount() const { return m_roots.size(); }

private:
    friend class SceneManager;
    friend class Engine;
    friend class Transform;
    friend class ObjectLifecycle;
    friend class SceneLoader;

    std::string m_name;
    int m_buildIndex;
    int m_handle;
    bool m_loaded = true;
    bool m_unloading = false;
    std::vector<std::unique_ptr<Entity>> m_roots;
};

enum class LoadSceneMode { Single, Additive };

}  // namespace engine
