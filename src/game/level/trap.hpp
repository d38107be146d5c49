#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class SpriteRenderer;
class BoxCollider2D;
}  // namespace engine

namespace ozla {

/// One box collider of a trap, sized from the trap sprite's drawn size.
struct TrapBoxCollider {
    engine::Ref<engine::BoxCollider2D> m_BoxCollider;
    float m_Offset = 0.f;
    float m_ColliderSizeDiference = 0.f;
    float m_YPropOffset = 0.f;
    float m_ColliderYSizeProportion = 0.f;

    /// Box size (W − difference, H × proportion), offset (m_Offset, m_YPropOffset × H).
    void ResizeCollider(float _FactorX, float _FactorY);
};

/// A deadly prop (tag "Trap"); fits its colliders to its sprite before its first frame.
class Trap : public engine::Behaviour {
public:
    std::vector<TrapBoxCollider> m_TrapBoxColliders;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;

    void ResizeCollider();

    void Awake() override;
    void Start() override;
};

}  // namespace ozla
