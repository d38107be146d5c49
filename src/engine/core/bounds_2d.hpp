#pragma once
#include <glm/vec2.hpp>

namespace engine {

/// An axis-aligned box in world units, shared by colliders and renderers.
struct Bounds2D {
    /// Lower-left corner.
    glm::vec2 min{0.f};
    /// Upper-right corner.
    glm::vec2 max{0.f};
    /// Midpoint of the box.
    glm::vec2 center() const { return (min + max) * 0.5f; }
    /// Width and height.
    glm::vec2 size() const { return max - min; }
    bool Contains(glm::vec2 _p) const { return _p.x >= min.x && _p.x <= max.x && _p.y >= min.y && _p.y <= max.y; }
};

}  // namespace engine
