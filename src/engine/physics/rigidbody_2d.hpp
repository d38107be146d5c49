#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.hpp"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsSystem;

/// How a body moves: by forces and gravity, only by its velocity, or not at all.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Axes a body may not move or turn on (flags).
enum RigidbodyConstraints2D : int {
    kConstraintsNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezeRotation = 4,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// How AddForce applies its argument: a force over the next step, or an instant change of momentum.
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// A 2D physics body on an entity; colliders on it and below it (up to another body) are its shapes.
/// Moving the entity's transform teleports the body before the next step; after each step the body's pose
/// is written back into the transform. Angles are in degrees. Without a PhysicsSystem it keeps its settings.
class Rigidbody2D final : public Component {
public:
    /// Inert until enabled on an active entity.
    Rigidbody2D();
    /// Leaves the physics system; its colliders move to the next body up or to static bodies of their own.
    ~Rigidbody2D() override;

    /// Dynamic by default.
    RigidbodyType2D bodyType() const { return m_BodyType; }
    /// Changes the Box2D body type in place; unknown values are refused (logged).
    void SetBodyType(RigidbodyType2D _type);
    /// Multiplies the world's gravity for this body (0 = no gravity).
    float gravityScale() const { return m_GravityScale; }
    /// Takes effect at the next step; non-finite values are ignored.
    void SetGravityScale(float _scale);
    /// Mass in kilograms, whatever the shapes' sizes; non-positive values are refused (logged).
    float mass() const { return m_Mass; }
    /// Keeps the shapes' centre of mass and scales their inertia to the new mass.
    void SetMass(float _mass);
    /// Linear damping per second (velocity *= 1 / (1 + dt * drag) each step).
    float drag() const { return m_LinearDrag; }
    /// Negative values are ignored.
    void SetDrag(float _drag);
    /// Angular damping per second, default 0.05.
    float angularDrag() const { return m_AngularDrag; }
    /// Negative values are ignored.
    void SetAngularDrag(float _drag);
    /// Combination of RigidbodyConstraints2D flags.
    int constraints() const { return m_Constraints; }
    /// Frozen position axes are restored after each step and their velocity zeroed; rotation uses Box2D's fixed rotation.
    void SetConstraints(int _constraints);
    /// A body that is not simulated keeps its place and touches nothing; its pairs end silently.
    bool simulated() const { return m_Simulated; }
    /// Turning it back on lets its pairs report enter again.
    void SetSimulated(bool _simulated);

    /// World units per second.
    glm::vec2 velocity() const;
    /// Sets the linear velocity at once (stored until the body exists).
    void SetVelocity(glm::vec2 _velocity);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    /// Sets the angular velocity at once; a frozen rotation zeroes it again.
    void SetAngularVelocity(float _degreesPerSecond);
    /// The body's world position (the entity's origin) as of the last step or teleport.
    glm::vec2 position() const;
    /// The body's angle in degrees.
    float rotation() const;

    /// Force: added over the next step. Impulse: velocity changes at once by `_force` / mass. Ignored unless dynamic.
    void AddForce(glm::vec2 _force, ForceMode2D _mode = ForceMode2D::Force);
    /// Moves the body to `_position` during the next step (it pushes what is in the way), then keeps its velocity.
    void MovePosition(glm::vec2 _position);
    /// True when one of this body's colliders touched `_other` at the end of the last step.
    bool IsTouching(const Collider2D& _other) const;
    /// Colliders currently part of this body.
    const std::vector<Collider2D*>& attachedColliders() const { return m_colliders; }

protected:
    /// Makes the Box2D body (logs once and stays inert without a PhysicsSystem).
    void OnEnable() override;
    /// Destroys the body, queued while the world is locked.
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    RigidbodyType2D m_BodyType = RigidbodyType2D::Dynamic;
    float m_GravityScale = 1.f;
    float m_Mass = 1.f;
    float m_LinearDrag = 0.f;
    float m_AngularDrag = 0.05f;
    int m_Constraints = kConstraintsNone;
    bool m_Simulated = true;
    glm::vec2 m_Velocity{0.f};        // kept here while there is no body
    float m_AngularVelocity = 0.f;    // degrees per second, idem

    // Bookkeeping owned by the physics system.
    PhysicsSystem* m_system = nullptr;
    b2Body* m_body = nullptr;
    std::vector<Collider2D*> m_colliders;
    std::uint32_t m_syncedVersion = 0;  // transform version matching the body's pose
    bool m_pending = false;             // waiting for its body to be made
    bool m_hasMoveTarget = false;
    glm::vec2 m_moveTarget{0.f};
    glm::vec2 m_savedVelocity{0.f};     // velocity to restore after a MovePosition step
    glm::vec2 m_prePosition{0.f};       // pose before the step, for frozen axes
    glm::vec2 m_preVelocity{0.f};       // velocity before the step, for collision reports
    glm::vec2 m_lastPosition{0.f};      // pose last written into the transform
    float m_lastAngle = 0.f;            // radians
    glm::vec4 m_frameShape{0.f};        // PoseAndShapeOf's shape at the last sync
    std::uint32_t m_shapeEpoch = 0;     // grows when m_frameShape changes: child shapes must be rebuilt
};

}  // namespace engine
