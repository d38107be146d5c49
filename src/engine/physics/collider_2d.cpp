/*
 * Keeps a collider's settings and passes each real change on to the physics system it has joined.
 * Setters clean their input first and compare afterwards, so an unchanged value costs no rebuild.
 * Enabling joins the system and disabling or destruction leaves it; without a system, changes are
 * merely stored and picked up later.
 */
#include "engine/physics/collider_2d.hpp"

#include <algorithm>

#include <glm/mat4x4.hpp>

#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
    if (m_system) m_system->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Find()) s->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (m_system) m_system->RemoveCollider(*this);
}

void Collider2D::ShapeChanged() {
    if (m_system) m_system->ColliderChanged(*this);
}

void Collider2D::SetIsTrigger(bool _trigger) {
    if (m_IsTrigger == _trigger) return;
    m_IsTrigger = _trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(glm::vec2 _offset) {
    if (m_Offset == _offset) return;
    m_Offset = _offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float _friction) {
    _friction = std::max(0.f, _friction);
    if (m_Friction == _friction) return;
    m_Friction = _friction;
    ShapeChanged();
}

void Collider2D::SetBounciness(float _bounciness) {
    _bounciness = std::clamp(_bounciness, 0.f, 1.f);
    if (m_Bounciness == _bounciness) return;
    m_Bounciness = _bounciness;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The cached body holds only while registered and not waiting for a rebuild; otherwise the
    // hierarchy is searched, starting at this entity itself.
    if (m_system && !m_dirty) return m_rigidbody;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody2D* rb = t->entity().GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

Bounds2D Collider2D::bounds() const {
    glm::vec2 c, s;
    LocalBox(c, s);
    const glm::mat4 m = transform().localToWorldMatrix();
    // Starts inside out, so the first corner sets both min and max.
    Bounds2D b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (int i = 0; i < 4; ++i) {
        // Bits 0 and 1 of i pick the x and y side: with c (0,0) and s (2,1), i = 1 gives (1,-0.5).
        const glm::vec2 corner = c + glm::vec2((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f) * s;
        const glm::vec2 w = glm::vec2(m * glm::vec4(corner, 0.f, 1.f));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

bool Collider2D::IsTouching(const Collider2D& _other) const { return m_system && m_system->AreTouching(*this, _other); }

}  // namespace engine
