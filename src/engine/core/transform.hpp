#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

namespace engine {

/// Position, rotation and scale of an entity, and the parent/child hierarchy.
/// A transform owns its child entities.
class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& _p);
    void SetLocalRotation(const glm::quat& _q);
    void SetLocalScale(const glm::vec3& _s);

    /// World placement, composed through the parents.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& _p);
    void SetRotation(const glm::quat& _q);

    /// Euler angles in degrees (x, y, z), applied z then x then y as most 2D tools expect.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& _degrees);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& _degrees);

    void Translate(const glm::vec3& _delta, bool _worldSpace = true);
    /// Rotates by Euler degrees about the local axes.
    void Rotate(const glm::vec3& _degrees);

    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& _local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& _world) const;

    /// Null for a root.
    Transform* parent() const { return m_parent; }
    Transform* root();
    /// Reparents; null makes it a root of its current scene. Keeps world placement when asked.
    void SetParent(Transform* _parent, bool _worldPositionStays = true);
    std::size_t childCount() const { return m_children.size(); }
    /// Makes room for `_n` children, for a parent that takes children in play.
    void ReserveChildren(std::size_t _n);
    Transform& GetChild(std::size_t _index) const;
    /// A direct child by name, or a path "a/b/c"; null when absent.
    Transform* Find(const std::string& _path) const;
    bool IsChildOf(const Transform& _ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int _index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    /// Grows whenever this transform or an ancestor changes; physics and renderers compare it.
    std::uint32_t version() const { return m_version; }
    /// Set when this transform or one below it changed, moved or gained a component since the UI layout last
    /// found the branch unchanged (it clears the mark then): a layout check skips the branches without one.
    bool changedBelow() const { return m_changedBelow; }
    void ClearChangedBelow() { m_changedBelow = false; }
    /// Marks this transform and its ancestors changed.
    void MarkChanged() {
        for (Transform* t = this; t && !t->m_changedBelow; t = t->m_parent) t->m_changedBelow = true;
    }

private:
    friend class Entity;
    friend class Engine;
    friend class Scene;
    friend class ObjectLifecycle;
    void Touch();

    glm::vec3 m_localPosition{0.f};
    glm::quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_localScale{1.f};
    Transform* m_parent = nullptr;
    std::vector<std::unique_ptr<Entity>> m_children;
    std::uint32_t m_version = 1;
    bool m_changedBelow = true;  // a marked transform's ancestors are all marked
};

/// Euler degrees (x, y, z) to a rotation; the inverse of QuatToEuler.
glm::quat EulerToQuat(const glm::vec3& _degrees);
/// Rotation to Euler degrees, each in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& _q);

}  // namespace engine
