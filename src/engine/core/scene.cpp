/*
 * Sets up a scene and copies its roots out as non-owning pointers.
 */
#include "engine/core/scene.hpp"

#include "engine/core/entity.hpp"

namespace engine {

Scene::Scene(std::string _name, int _buildIndex, int _handle) : m_name(std::move(_name)), m_buildIndex(_buildIndex), m_handle(_handle) {}
// Entity must be complete here for unique_ptr to delete roots.
Scene::~Scene() = default;

std::vector<Entity*> Scene::GetRootGameObjects() const {
    std::vector<Entity*> out;
    out.reserve(m_roots.size());
    for (const auto& r : m_roots) out.push_back(r.get());
    return out;
}

}  // namespace engine
