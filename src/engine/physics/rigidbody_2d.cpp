/*
 * Holds the settings of a rigid body and passes changes on to its Box2D body while one exists.
 * Enabling registers with the physics system, which may create the body later; until then setters
 * update the fields, and the body is built from them. Simple values go straight to Box2D, while
 * type, mass, constraints and simulation go through the system because they affect mass or
 * contacts.
 */
#include "engine/physics/rigidbody_2d.hpp"

#include <cmath>

#include <box2d/box2d.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_math.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

using physics_detail::PoseOf;
using physics_detail::ToB2;
using physics_detail::ToGlm;

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
    // RemoveBody clears m_system, so after a normal disable this does nothing.
    if (m_system) m_system->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Find()) s->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (m_system) m_system->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D _type) {
    if (static_cast<int>(_type) < 0 || static_cast<int>(_type) > 2) {
        Log::Error("Rigidbody2D on '" + name() + "': unknown body type " + std::to_string(static_cast<int>(_type)) + "; kept");
        return;
    }
    if (m_BodyType == _type) return;
    m_BodyType = _type;
    if (m_system) m_system->BodySettingsChanged(*this);
}

void Rigidbody2D::SetGravityScale(float _scale) {
    if (!std::isfinite(_scale)) return;
    m_GravityScale = _scale;
    if (m_body) m_body->SetGravityScale(_scale);
}

void Rigidbody2D::SetMass(float _mass) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // AddForce divides by this mass.
    if (!(_mass > 0.f) || !std::isfinite(_mass)) {
        Log::Error("Rigidbody2D on '" + name() + "': mass must be positive, got " + std::to_string(_mass) + "; kept " +
                   std::to_string(m_Mass));
        return;
    }
    m_Mass = _mass;
    if (m_system) m_system->BodySettingsChanged(*this);
}

void Rigidbody2D::SetDrag(float _drag) {
    if (!(_drag >= 0.f)) return;
    m_LinearDrag = _drag;
    if (m_body) m_body->SetLinearDamping(_drag);
}

void Rigidbody2D::SetAngularDrag(float _drag) {
    if (!(_drag >= 0.f)) return;
    m_AngularDrag = _drag;
    if (m_body) m_body->SetAngularDamping(_drag);
}

void Rigidbody2D::SetConstraints(int _constraints) {
    // Unknown bits are dropped before the comparison, so they cannot trigger a needless update.
    _constraints &= kFreezeAll;
    if (m_Constraints == _constraints) return;
    m_Constraints = _constraints;
    if (m_system) m_system->BodySettingsChanged(*this);
}

void Rigidbody2D::SetSimulated(bool _simulated) {
    if (m_Simulated == _simulated) return;
    m_Simulated = _simulated;
    if (m_system) m_system->BodySettingsChanged(*this);
}

// The solver changes the live velocity, so the field counts only while there is no body.
glm::vec2 Rigidbody2D::velocity() const { return m_body ? ToGlm(m_body->GetLinearVelocity()) : m_Velocity; }

void Rigidbody2D::SetVelocity(glm::vec2 _velocity) {
    if (!std::isfinite(_velocity.x) || !std::isfinite(_velocity.y)) return;
    // Stored even when a body exists, so the field holds the last requested value.
    m_Velocity = _velocity;
    if (m_body) m_body->SetLinearVelocity(ToB2(_velocity));
}

float Rigidbody2D::angularVelocity() const { return m_body ? glm::degrees(m_body->GetAngularVelocity()) : m_AngularVelocity; }

void Rigidbody2D::SetAngularVelocity(float _degreesPerSecond) {
    if (!std::isfinite(_degreesPerSecond)) return;
    m_AngularVelocity = _degreesPerSecond;
    if (m_body) m_body->SetAngularVelocity(glm::radians(_degreesPerSecond));
}

glm::vec2 Rigidbody2D::position() const { return m_body ? ToGlm(m_body->GetPosition()) : PoseOf(transform()).p; }

float Rigidbody2D::rotation() const { return glm::degrees(m_body ? m_body->GetAngle() : PoseOf(transform()).angle); }

void Rigidbody2D::AddForce(glm::vec2 _force, ForceMode2D _mode) {
    // Static and kinematic bodies ignore forces. Without a body, an impulse of (6, 0) on mass 2
    // adds (3, 0) to the stored velocity.
    if (m_BodyType != RigidbodyType2D::Dynamic || !std::isfinite(_force.x) || !std::isfinite(_force.y)) return;
    if (m_body) {
        if (_mode == ForceMode2D::Impulse) m_body->ApplyLinearImpulseToCenter(ToB2(_force), true);
        else m_body->ApplyForceToCenter(ToB2(_force), true);
        return;
    }
    // Without a body nothing integrates forces; an impulse still changes the stored velocity.
    if (_mode == ForceMode2D::Impulse) m_Velocity += _force / m_Mass;
}

void Rigidbody2D::MovePosition(glm::vec2 _position) {
    if (!std::isfinite(_position.x) || !std::isfinite(_position.y)) return;
    // Records a request and moves nothing here; a second call before it is used replaces the first
    // target.
    m_hasMoveTarget = true;
    m_moveTarget = _position;
}

// True as soon as one attached collider touches the other. The list is filled when fixtures are
// built, so a body without attached colliders touches nothing.
bool Rigidbody2D::IsTouching(const Collider2D& _other) const {
    for (const Collider2D* c : m_colliders)
        if (c->IsTouching(_other)) return true;
    return false;
}

}  // namespace engine
