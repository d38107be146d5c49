/*
 * Supplies a box's extents to the shared collider code; only a clamped size that differs asks for
 * a rebuild.
 */
#include "engine/physics/box_collider_2d.hpp"

#include <glm/common.hpp>

namespace engine {

void BoxCollider2D::SetSize(glm::vec2 _size) {
    _size = glm::max(_size, glm::vec2(0.f));
    if (_size == m_Size) return;
    m_Size = _size;
    ShapeChanged();
}

void BoxCollider2D::LocalBox(glm::vec2& _center, glm::vec2& _size) const {
    _center = m_Offset;
    _size = m_Size;
}

}  // namespace engine
