#pragma once
#include "engine/core/bounds_2d.hpp"
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class Entity;
class PhysicsSystem;
class Rigidbody2D;
class Transform;


/// What a collision report tells the receiver. Pointers are valid only during the report.
struct Collision2D {
    /// The other collider.
    Collider2D* collider = nullptr;
    /// The receiver's own collider.
    Collider2D* otherCollider = nullptr;
    /// The other collider's entity.
    Entity* entity = nullptr;
    /// The body the other collider belongs to; null for a collider without a Rigidbody2D.
    Rigidbody2D* rigidbody = nullptr;
    /// Unit contact normal pointing from the other collider towards the receiver's; zero in exit reports.
    glm::vec2 normal{0.f};
    /// Number of valid entries in `points` (0 in exit reports).
    int contactCount = 0;
    /// World contact points.
    glm::vec2 points[2]{};
    /// Velocity of the other body relative to the receiver's body at the report.
    glm::vec2 relativeVelocity{0.f};
};

/// Base of 2D colliders: a shape on an entity, part of the nearest Rigidbody2D up the hierarchy,
/// else of a static body of its own. Enabled/disabled through Component::SetEnabled.
/// Without a PhysicsSystem in the current engine it keeps its settings and simulates nothing.
class Collider2D : public Component {
public:
    /// Inert until enabled on an active entity.
    Collider2D();
    /// Leaves the physics system silently (no exit reports) if OnDisable did not already.
    ~Collider2D() override;

    /// Triggers overlap without pushing and report OnTrigger*; solids report OnCollision*.
    bool isTrigger() const { return m_IsTrigger; }
    /// The fixture is rebuilt before the next step (or query); a pair that still touches then reports nothing.
    void SetIsTrigger(bool _trigger);
    /// Shape centre in the entity's local units.
    glm::vec2 offset() const { return m_Offset; }
    /// Rebuilds the fixture (see SetIsTrigger).
    void SetOffset(glm::vec2 _offset);
    /// Coulomb friction against solids (0 = ice), default 0.4.
    float friction() const { return m_Friction; }
    /// Negative values are taken as 0; rebuilds the fixture.
    void SetFriction(float _friction);
    /// Restitution in 0..1, default 0 (no bounce).
    float bounciness() const { return m_Bounciness; }
    /// Clamped to 0..1; rebuilds the fixture.
    void SetBounciness(float _bounciness);

    /// The body this collider is part of; null when it has a static body of its own (or no physics runs).
    Rigidbody2D* attachedRigidbody() const;
    /// World bounding box of the shape, from the entity's current transform.
    Bounds2D bounds() const;
    /// True when this collider and `_other` touched at the end of the last physics step.
    bool IsTouching(const Collider2D& _other) const;

    /// The shape as a box in the entity's local units: centre and full size. Subclasses describe their shape here.
    virtual void LocalBox(glm::vec2& _center, glm::vec2& _size) const = 0;

protected:
    /// Joins the physics system of the current engine (logs once and stays inert when there is none).
    void OnEnable() override;
    /// Leaves the physics system; its touching pairs end without exit reports.
    void OnDisable() override;
    /// Subclasses call this after changing their shape.
    void ShapeChanged();

    bool m_IsTrigger = false;
    glm::vec2 m_Offset{0.f};
    float m_Friction = 0.4f;
    float m_Bounciness = 0.f;

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;

    // Bookkeeping owned by the physics system.
    PhysicsSystem* m_system = nullptr;
    Rigidbody2D* m_rigidbody = nullptr;  // body the fixture lives on; null: m_ownBody
    const Transform* m_parentSeen = nullptr;  // parent when the attachment was last resolved
    b2Fixture* m_fixture = nullptr;      // null for an empty shape or while waiting to be built
    b2Body* m_ownBody = nullptr;         // static body of a collider without a Rigidbody2D
    std::uint32_t m_serial = 0;          // identity in contact pairs; 0 = not registered
    std::uint32_t m_syncIndex = 0;       // index in the system's per-step sync table
    int m_layer = 0;                     // layer the fixture was filtered with
    bool m_dirty = false;                // waiting in the system's rebuild list
    std::uint32_t m_versionOffset = 0;   // own transform version minus the body's, when last built
    std::uint32_t m_bodyEpoch = 0;       // the body's shape epoch when last built
    // Fixture geometry in the body's frame, to tell a real change from a pose refresh.
    glm::vec2 m_fixCenter{0.f};
    glm::vec2 m_fixHalf{0.f};
    float m_fixAngle = 0.f;
};

}  // namespace engine
