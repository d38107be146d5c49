/*
 * Describes the physics components to the type registry by name, so their values can be read and
 * set without knowing the C++ types. Properties pair a getter with a setter, and operations expose
 * some of those setters as callable actions.
 */
#include "engine/physics/physics_types.hpp"

#include "engine/core/registry.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The numbers are the enum's stored values and must stay within the 0 to 2 that
    // Rigidbody2D::SetBodyType accepts.
    r.AddEnum<RigidbodyType2D>({{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});

    // Setters, not raw fields: a change at run time (or through a template copy) must reach the body.
    r.AddComponent<Rigidbody2D>("Rigidbody2D")
        .Property("m_BodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
        .Property("m_GravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
        .Property("m_Mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass)
        .Property("m_LinearDrag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag)
        .Property("m_AngularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
        .Property("m_Constraints", &Rigidbody2D::constraints, &Rigidbody2D::SetConstraints)
        .Property("m_Simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated)
        .Property("m_Velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity)
        .Property("m_AngularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity)
        .Op("SetSimulated", &Rigidbody2D::SetSimulated)
        .Op("SetGravityScale", &Rigidbody2D::SetGravityScale)
        .Op("SetMass", &Rigidbody2D::SetMass);

    // m_Size is absent because it belongs to the box type, which names this type as its base.
    r.AddComponent<Collider2D>("Collider2D")
        .Property("m_IsTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
        .Property("m_Offset", &Collider2D::offset, &Collider2D::SetOffset)
        .Property("m_Friction", &Collider2D::friction, &Collider2D::SetFriction)
        .Property("m_Bounciness", &Collider2D::bounciness, &Collider2D::SetBounciness)
        .Op("SetIsTrigger", &Collider2D::SetIsTrigger);

    // Adds just the size; the trigger, offset, friction and bounciness entries are registered on
    // Collider2D and linked through Base.
    r.AddComponent<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Property("m_Size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
}

}  // namespace engine
