// The per-step half of PhysicsSystem: transform sync, stepping, frozen axes and pose write-back.
#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_math.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

using namespace physics_detail;

void PhysicsSystem::OnPhysicsStep(float _dt) {
    Flush();
    if (!(_dt > 0.f)) return;
    SyncFromTransforms(_dt);
    m_locked = true;
    m_world->Step(_dt, kVelocityIterations, kPositionIterations);
    ApplyConstraintsAfterStep(_dt);
    WritePoses();
    GatherPairs();
    Dispatch();
    m_locked = false;
    Flush();
}

void PhysicsSystem::SyncFromTransforms(float _dt) {
    // Transforms moved since the last step teleport their bodies; the velocity is kept.
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b) continue;
        const std::uint32_t v = rb->transform().version();
        if (v != rb->m_syncedVersion) {
            glm::vec4 shape;
            const Pose2D pose = PoseAndShapeOf(rb->transform(), shape);
            rb->m_syncedVersion = v;
            if (glm::any(glm::greaterThan(glm::abs(shape - rb->m_frameShape), glm::vec4(1e-6f)))) {
                rb->m_frameShape = shape;
                ++rb->m_shapeEpoch;
            }
            if (!IsFinite(pose)) {
                Log::Error("physics: '" + rb->name() + "' was moved to a non-finite position; its body stays where it was");
                continue;
            }
            b->SetTransform(ToB2(pose.p), pose.angle);
            rb->m_lastPosition = pose.p;
            rb->m_lastAngle = b->GetAngle();
        }
        rb->m_preVelocity = ToGlm(b->GetLinearVelocity());
        if (rb->m_hasMoveTarget) {
            if (b->GetType() == b2_staticBody) {
                b->SetTransform(ToB2(rb->m_moveTarget), b->GetAngle());
                rb->m_hasMoveTarget = false;
            } else {
                rb->m_savedVelocity = ToGlm(b->GetLinearVelocity());
                b->SetLinearVelocity(ToB2((rb->m_moveTarget - ToGlm(b->GetPosition())) / _dt));
            }
        }
        if (b->GetType() == b2_dynamicBody && (rb->m_Constraints & kFreezePosition)) {
            rb->m_prePosition = ToGlm(b->GetPosition());
            b2Vec2 vel = b->GetLinearVelocity();
            if (rb->m_Constraints & kFreezePositionX) vel.x = 0.f;
            if (rb->m_Constraints & kFreezePositionY) vel.y = 0.f;
            b->SetLinearVelocity(vel);
        }
    }
    // Colliders whose transform or layer changed: a moved static collider moves its body, a changed
    // relative pose or scale rebuilds the fixture, a layer change refilters it.
    for (SyncEntry& e : m_sync) {
        const std::uint32_t v = e.transform->version();
        const int layer = e.entity->layer();
        if (v == e.version && layer == e.layer) continue;
        e.version = v;
        // A move of the body bumps its version and each descendant's alike; a change between the body and
        // the collider shows as a changed difference, one on the body entity as a new shape epoch.
        const Collider2D& c = *e.collider;
        if (c.m_rigidbody && layer == e.layer && !c.m_dirty && v - c.m_rigidbody->transform().version() == c.m_versionOffset &&
            c.m_bodyEpoch == c.m_rigidbody->m_shapeEpoch && c.transform().parent() == c.m_parentSeen)
            continue;
        RebuildCollider(*e.collider, false);
    }
}

void PhysicsSystem::ApplyConstraintsAfterStep(float /*_dt*/) {
    // Box2D has no per-axis freeze: undo the motion on the frozen axes after the step.
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b || !b->IsEnabled()) continue;
        const bool dynamic = b->GetType() == b2_dynamicBody;
        const int frozen = dynamic ? (rb->m_Constraints & kFreezePosition) : 0;
        if (!rb->m_hasMoveTarget && !frozen) continue;
        b2Vec2 p = b->GetPosition();
        b2Vec2 vel = b->GetLinearVelocity();
        if (rb->m_hasMoveTarget) {
            p = ToB2(rb->m_moveTarget);
            vel = ToB2(rb->m_savedVelocity);
            rb->m_hasMoveTarget = false;
        }
        if (frozen & kFreezePositionX) {
            p.x = rb->m_prePosition.x;
            vel.x = 0.f;
        }
        if (frozen & kFreezePositionY) {
            p.y = rb->m_prePosition.y;
            vel.y = 0.f;
        }
        if (p.x != b->GetPosition().x || p.y != b->GetPosition().y) b->SetTransform(p, b->GetAngle());
        b->SetLinearVelocity(vel);
    }
}

void PhysicsSystem::WritePoses() {
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        const glm::vec2 p = ToGlm(b->GetPosition());
        const float a = b->GetAngle();
        if (p == rb->m_lastPosition && a == rb->m_lastAngle) continue;
        Transform& t = rb->transform();
        const float z = t.position().z;
        t.SetPosition(glm::vec3(p, z));
        if (a != rb->m_lastAngle) t.SetRotation(glm::angleAxis(a - rb->m_lastAngle, glm::vec3(0.f, 0.f, 1.f)) * t.rotation());
        rb->m_lastPosition = p;
        rb->m_lastAngle = a;
        // Our own write is not a user move, for the body or for the colliders riding on it.
        rb->m_syncedVersion = t.version();
        for (Collider2D* c : rb->m_colliders) m_sync[c->m_syncIndex].version = c->transform().version();
    }
}

}  // namespace engine
