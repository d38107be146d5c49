/*
 * Counts the non-player colliders under a body; when one leaves and the count is no longer above
 * zero, the linear and angular velocity of the parent Interactable's rigidbody are zeroed.
 */
#include "game/level/box_ground_trigger.hpp"

#include "engine/core/entity.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/shared/interactable.hpp"

namespace ozla {

void BoxGroundTrigger::Start() {
    m_Interactable = GetComponentInParent<Interactable>(true);
    m_Count = 0;
}

void BoxGroundTrigger::OnTriggerEnter2D(engine::Collider2D& _other) {
    if (_other.tag() != "Player") ++m_Count;
}

void BoxGroundTrigger::OnTriggerExit2D(engine::Collider2D& _other) {
    // The player was not counted on entering, so its exit must not lower the count.
    if (_other.tag() == "Player") return;
    if (--m_Count > 0) return;
    if (!m_Interactable) return;
    if (engine::Rigidbody2D* rb = m_Interactable->m_RigidBody.get()) {
        rb->SetVelocity(glm::vec2(0.f));
        rb->SetAngularVelocity(0.f);
    }
}

}  // namespace ozla
