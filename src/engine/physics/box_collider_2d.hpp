#pragma once
#include <glm/vec2.hpp>

#include "engine/physics/collider_2d.hpp"

namespace engine {

/// A box collider: `size` in the entity's local units, centred on `offset`.
class BoxCollider2D final : public Collider2D {
public:
    /// Full width and height in the entity's local units (scaled by its transform), default 1 x 1.
    glm::vec2 size() const { return m_Size; }
    /// Rebuilds the fixture before the next step; negative parts are taken as 0 (an empty box touches nothing).
    void SetSize(glm::vec2 _size);

    /// The offset and the size.
    void LocalBox(glm::vec2& _center, glm::vec2& _size) const override;

private:
    glm::vec2 m_Size{1.f, 1.f};
};

}  // namespace engine
