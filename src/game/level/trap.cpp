/*
 * Sizes a trap's box colliders from its sprite: Awake finds the renderer, and Start passes the
 * drawn size to each entry.
 */
#include "game/level/trap.hpp"

#include "engine/core/entity.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/physics/box_collider_2d.hpp"

namespace ozla {

void TrapBoxCollider::ResizeCollider(float _FactorX, float _FactorY) {
    engine::BoxCollider2D* box = m_BoxCollider.get();
    if (!box) return;
    // A 3 × 2 sprite with difference 0.5 and proportion 0.5 gives a 2.5 × 1 box.
    box->SetSize({_FactorX - m_ColliderSizeDiference, _FactorY * m_ColliderYSizeProportion});
    box->SetOffset({m_Offset, m_YPropOffset * _FactorY});
}

void Trap::Awake() { m_SpriteRenderer = GetComponent<engine::SpriteRenderer>(); }

void Trap::Start() { ResizeCollider(); }

void Trap::ResizeCollider() {
    const glm::vec2 size = m_SpriteRenderer ? m_SpriteRenderer->spriteSize() : glm::vec2(0.f);
    for (TrapBoxCollider& c : m_TrapBoxColliders) c.ResizeCollider(size.x, size.y);
}

}  // namespace ozla
