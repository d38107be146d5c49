/*
 * Looks up the prop's rigid body once, when the prop is created.
 */
#include "game/shared/interactable.hpp"

#include "engine/core/entity.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace ozla {

void Interactable::Awake() { m_RigidBody = GetComponent<engine::Rigidbody2D>(); }

}  // namespace ozla
