/*
 * Mirrors registered rigid bodies and colliders into a Box2D world. Registration and setters queue
 * work in m_pendingBodies and m_dirty, and Flush turns it into Box2D bodies and fixtures, bodies
 * first so that colliders can find them. A collider hangs on the nearest rigid body at or above
 * its transform, or on a static body of its own. While m_locked is set, removals go to the dead
 * lists and Flush does nothing. User data points from Box2D objects back to components and is
 * zeroed when a component lets go.
 */
#include "engine/physics/physics_system.hpp"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/physics/physics_math.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// Keeps matrix lookups in range: -1 is filtered as layer 0, while the collider's m_layer keeps the
// raw value.
int FilterLayer(int _layer) { return (_layer < 0 || _layer >= CollisionMatrix::kLayerCount) ? 0 : _layer; }

// The tolerance is absolute, and a NaN compares as not near, so it counts as a change.
bool Near(float _a, float _b) { return std::abs(_a - _b) <= 1e-5f; }
bool Near(glm::vec2 _a, glm::vec2 _b) { return Near(_a.x, _b.x) && Near(_a.y, _b.y); }

// The collider's box in a body frame: centre, half extents and angle (radians).
void BoxInFrame(const Collider2D& _c, const Pose2D& _frame, glm::vec2& _center, glm::vec2& _half, float& _angle) {
    glm::vec2 lc, ls;
    _c.LocalBox(lc, ls);
    const glm::mat4 m = _c.transform().localToWorldMatrix();
    const glm::vec2 wc = glm::vec2(m * glm::vec4(lc, 0.f, 1.f));
    // The first two matrix columns are the world images of the local axes, so their lengths carry
    // the scale. A local size of 2 x 1 under a scale of 3 gives half extents 3 and 1.5.
    const glm::vec2 ex(m[0]), ey(m[1]);
    _half = glm::vec2(0.5f * std::abs(ls.x) * glm::length(ex), 0.5f * std::abs(ls.y) * glm::length(ey));
    // Turns the offset back by the frame's angle. With the frame at (1, 0) turned 90 degrees and a
    // world centre of (1, 2), d is (0, 2) and the centre in the frame is (2, 0).
    const float c = std::cos(_frame.angle), s = std::sin(_frame.angle);
    const glm::vec2 d = wc - _frame.p;
    _center = glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
    _angle = WrapAngle(std::atan2(ex.y, ex.x) - _frame.angle);
}

}  // namespace

/// Layer matrix test when Box2D pairs two fixtures; fixtures of one body never pair in Box2D anyway.
class PhysicsSystem::LayerFilter final : public b2ContactFilter {
public:
    // Must do no more than bind the reference: the system declares m_matrix after m_filter, so the
    // matrix is not constructed yet at this point.
    explicit LayerFilter(const CollisionMatrix& _m) : m_matrix(_m) {}
    bool ShouldCollide(b2Fixture* _a, b2Fixture* _b) override {
        const Collider2D* a = physics_detail::ColliderOf(_a);
        const Collider2D* b = physics_detail::ColliderOf(_b);
        // A fixture without a collider meets nothing. The test uses the cached m_layer, not the
        // entity's current layer, so a layer change counts once that copy is updated.
        return a && b && m_matrix.Meets(FilterLayer(a->m_layer), FilterLayer(b->m_layer));
    }

private:
    // A reference to the system's matrix, so a replaced or edited matrix applies without a new
    // filter.
    const CollisionMatrix& m_matrix;
};

PhysicsSystem::PhysicsSystem(glm::vec2 _gravity)
    : m_world(std::make_unique<b2World>(ToB2(_gravity))), m_filter(std::make_unique<LayerFilter>(m_matrix)) {
    // Sleeping bodies keep stale touching flags when a static collider moves or shrinks against them.
    m_world->SetAllowSleeping(false);
    m_world->SetContactFilter(m_filter.get());
    m_pairs.reserve(256);
    m_scratch.reserve(256);
    m_events.reserve(64);
    m_receivers.reserve(16);
}

PhysicsSystem::~PhysicsSystem() {
    // Components outliving the system must not call back into it.
    for (Rigidbody2D* rb : m_bodies) {
        // With m_system null, a later disable or destruction of the component skips RemoveBody.
        // The Box2D body itself goes with the world.
        rb->m_system = nullptr;
        rb->m_body = nullptr;
        rb->m_pending = false;
        rb->m_colliders.clear();
    }
    for (const SyncEntry& e : m_sync) {
        Collider2D& c = *e.collider;
        c.m_system = nullptr;
        c.m_rigidbody = nullptr;
        c.m_fixture = nullptr;
        c.m_ownBody = nullptr;
        // Serials start at 1, so 0 stands for an unregistered collider.
        c.m_serial = 0;
        c.m_dirty = false;
    }
    // Box2D holds a raw pointer to the filter. Members are destroyed in reverse order of
    // declaration, so without this reset the filter would go before the world.
    m_world.reset();
}

PhysicsSystem* PhysicsSystem::Find() {
    Engine* e = Engine::Current();
    PhysicsSystem* s = e ? e->GetSystem<PhysicsSystem>() : nullptr;
    static bool s_logged = false;
    if (!s && !s_logged) {
        s_logged = true;
        Log::Warning("physics: no PhysicsSystem in the engine; Rigidbody2D and Collider2D components will not simulate");
    }
    return s;
}

glm::vec2 PhysicsSystem::gravity() const { return ToGlm(m_world->GetGravity()); }
void PhysicsSystem::SetGravity(glm::vec2 _gravity) { m_world->SetGravity(ToB2(_gravity)); }

// ---- Settings ---------------------------------------------------------------------------------------------

bool PhysicsSystem::LoadSettingsText(const std::string& _json, const std::string& _file) {
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(_json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(_file + ": physics settings are not a JSON object; defaults kept");
        return false;
    }
    if (auto it = doc.find("gravity"); it != doc.end()) {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
            SetGravity({(*it)[0].get<float>(), (*it)[1].get<float>()});
        else Log::Error(_file + ": \"gravity\" must be [x, y]; kept");
    }
    // Loads into a copy, so a failed load leaves the matrix in use untouched.
    CollisionMatrix m = m_matrix;
    if (!m.LoadJson(_json, _file)) return false;
    Layers::SetNames(std::vector<std::string>(m.names.begin(), m.names.end()));
    SetCollisionMatrix(m);
    return true;
}

bool PhysicsSystem::LoadSettingsFile(const std::string& _path) {
    const auto text = FileSystem::ReadFile(_path);
    if (!text) {
        Log::Error("physics: cannot read settings file " + _path + "; defaults kept");
        return false;
    }
    return LoadSettingsText(*text, _path);
}

bool PhysicsSystem::LoadSettingsFromAssets() {
    Engine* e = Engine::Current();
    if (!e) return false;
    return LoadSettingsFile(e->files().AssetFile("settings/physics.json"));
}

void PhysicsSystem::SetCollisionMatrix(const CollisionMatrix& _matrix) {
    m_matrix = _matrix;
    RefilterAll();
}

void PhysicsSystem::SetLayersMeet(int _a, int _b, bool _meet) {
    // An unchanged pair returns early, which saves refiltering the fixtures of the whole world.
    if (m_matrix.Meets(_a, _b) == _meet) return;
    m_matrix.SetMeets(_a, _b, _meet);
    RefilterAll();
}

// Box2D asks the filter when a pair is formed, not at every step. Refilter flags existing contacts
// for a new test and lets pairs that were refused before be found again.
void PhysicsSystem::RefilterAll() {
    for (const SyncEntry& e : m_sync)
        if (e.collider->m_fixture) e.collider->m_fixture->Refilter();
}

// ---- Registration ------------------------------------------------------------------------------------------

void PhysicsSystem::AddBody(Rigidbody2D& _rb) {
    if (_rb.m_system) return;
    _rb.m_system = this;
    m_bodies.push_back(&_rb);
    // The flag mirrors membership of m_pendingBodies, so RemoveBody knows whether to withdraw the
    // entry. Unless the world is locked, the Flush below makes the body at once.
    _rb.m_pending = true;
    m_pendingBodies.push_back(&_rb);
    Flush();
}

void PhysicsSystem::RemoveBody(Rigidbody2D& _rb) {
    if (_rb.m_system != this) return;
    // A body removed before it was made must leave the queue, or Flush would use a pointer to a
    // component that may be gone.
    if (_rb.m_pending) std::erase(m_pendingBodies, &_rb);
    _rb.m_pending = false;
    std::erase(m_bodies, &_rb);
    if (b2Body* body = _rb.m_body) {
        // Saves the live velocities, in degrees for the spin, because CreateBody starts from these
        // fields when the component is enabled again.
        _rb.m_Velocity = ToGlm(body->GetLinearVelocity());
        _rb.m_AngularVelocity = glm::degrees(body->GetAngularVelocity());
        // Its colliders stay alive and move to the next body up, or to static bodies of their own.
        for (Collider2D* c : _rb.m_colliders) {
            // The fixture is not destroyed here because it goes with the body. Its link is cut now
            // since a locked world keeps the body until Flush.
            if (c->m_fixture) c->m_fixture->GetUserData().pointer = 0;
            c->m_fixture = nullptr;
            c->m_rigidbody = nullptr;
            MarkDirty(*c);
        }
        _rb.m_colliders.clear();
        body->GetUserData().pointer = 0;
        if (m_locked) m_deadBodies.push_back(body);
        else m_world->DestroyBody(body);
        _rb.m_body = nullptr;
    }
    // Cleared before Flush, so the hierarchy search in RebuildCollider passes over this component
    // and finds the next body up.
    _rb.m_system = nullptr;
    Flush();
}

void PhysicsSystem::BodySettingsChanged(Rigidbody2D& _rb) {
    if (_rb.m_body) ApplyBodySettings(_rb);
}

void PhysicsSystem::AddCollider(Collider2D& _c) {
    if (_c.m_system) return;
    _c.m_system = this;
    _c.m_serial = m_nextSerial++;
    // Skips 0 when the counter wraps: after 4294967295 the next serial is 1.
    if (m_nextSerial == 0) m_nextSerial = 1;
    _c.m_syncIndex = static_cast<std::uint32_t>(m_sync.size());
    m_sync.push_back({&_c, &_c.transform(), &_c.entity(), _c.transform().version(), _c.m_layer});
    // Built at the next step or query, so a shape set right after creation is built once.
    MarkDirty(_c);
}

void PhysicsSystem::RemoveCollider(Collider2D& _c) {
    if (_c.m_system != this) return;
    PurgePairs(_c);
    if (_c.m_dirty) {
        // The queue holds raw pointers, so a collider about to be destroyed must not stay in it.
        std::erase(m_dirty, &_c);
        _c.m_dirty = false;
    }
    DropFixture(_c);
    const std::uint32_t i = _c.m_syncIndex;
    // Removes by moving the last entry into the gap, so m_syncIndex must follow. Taking slot 1 out
    // of four moves slot 3 to slot 1 and sets that collider's index to 1. When the entry is
    // already the last one, popping is enough.
    if (i + 1 != m_sync.size()) {
        m_sync[i] = m_sync.back();
        m_sync[i].collider->m_syncIndex = i;
    }
    m_sync.pop_back();
    _c.m_system = nullptr;
    _c.m_serial = 0;
}

void PhysicsSystem::ColliderChanged(Collider2D& _c) {
    if (_c.m_system != this) return;
    // A dissolve sets size and offset every step: rebuild once, before the step.
    MarkDirty(_c);
}

void PhysicsSystem::MarkDirty(Collider2D& _c) {
    // The flag keeps duplicates out of m_dirty, so many changes between two flushes cost one
    // rebuild.
    if (_c.m_dirty) return;
    _c.m_dirty = true;
    m_dirty.push_back(&_c);
}

// ---- Building bodies and fixtures ------------------------------------------------------------------------------

void PhysicsSystem::Flush() {
    // Box2D forbids creating and destroying while it steps, so the queues wait for a flush made
    // after unlocking.
    if (m_locked) return;
    // Dead fixtures go before dead bodies: destroying a body frees its fixtures, and a fixture
    // listed here may sit on a body listed there. A zero body pointer means there is no component
    // whose mass needs updating.
    for (b2Fixture* f : m_deadFixtures) {
        b2Body* body = f->GetBody();
        body->DestroyFixture(f);
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) UpdateMass(*rb);
    }
    m_deadFixtures.clear();
    for (b2Body* b : m_deadBodies) m_world->DestroyBody(b);
    m_deadBodies.clear();
    // Bodies come before colliders because CreateBody marks the colliders below it dirty, and the
    // next loop then attaches them in the same flush.
    for (std::size_t i = 0; i < m_pendingBodies.size(); ++i) {
        Rigidbody2D* rb = m_pendingBodies[i];
        rb->m_pending = false;
        CreateBody(*rb);
    }
    m_pendingBodies.clear();
    for (std::size_t i = 0; i < m_dirty.size(); ++i) {
        Collider2D* c = m_dirty[i];
        // Cleared before the rebuild, so a mark made during it is queued again instead of lost.
        // Indexing copes with the vector growing.
        c->m_dirty = false;
        if (c->m_system == this) RebuildCollider(*c, true);
    }
    m_dirty.clear();
}

void PhysicsSystem::CreateBody(Rigidbody2D& _rb) {
    Pose2D pose = PoseAndShapeOf(_rb.transform(), _rb.m_frameShape);
    // RebuildCollider copies this count into m_bodyEpoch, which ties a collider's box to the body
    // frame it was measured in.
    ++_rb.m_shapeEpoch;
    // Box2D asserts on non-finite positions, so the body starts from a default pose instead.
    if (!IsFinite(pose)) {
        Log::Error("physics: '" + _rb.name() + "' has a non-finite position; its body starts at the origin");
        pose = Pose2D{};
    }
    b2BodyDef d;
    d.type = _rb.m_BodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : _rb.m_BodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody;
    d.position = ToB2(pose.p);
    d.angle = pose.angle;
    d.linearVelocity = ToB2(_rb.m_Velocity);
    d.angularVelocity = glm::radians(_rb.m_AngularVelocity);
    d.linearDamping = _rb.m_LinearDrag;
    d.angularDamping = _rb.m_AngularDrag;
    d.gravityScale = _rb.m_GravityScale;
    d.fixedRotation = (_rb.m_Constraints & kFreezeRotation) != 0;
    d.enabled = _rb.m_Simulated;
    d.userData.pointer = reinterpret_cast<uintptr_t>(&_rb);
    _rb.m_body = m_world->CreateBody(&d);
    // The pose just used is recorded as already synced, together with the transform version it
    // came from.
    _rb.m_syncedVersion = _rb.transform().version();
    _rb.m_lastPosition = pose.p;
    _rb.m_lastAngle = _rb.m_body->GetAngle();
    UpdateMass(_rb);
    // Colliders already below it (on static bodies or an outer body) join it.
    for (Collider2D* c : _rb.entity().GetComponentsInChildren<Collider2D>(true))
        if (c->m_system == this) MarkDirty(*c);
}

// Needs an existing body, which BodySettingsChanged checks. A pending body picks up its settings
// in CreateBody.
void PhysicsSystem::ApplyBodySettings(Rigidbody2D& _rb) {
    b2Body* b = _rb.m_body;
    const b2BodyType type = _rb.m_BodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : _rb.m_BodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                           : b2_staticBody;
    if (b->GetType() != type) b->SetType(type);
    b->SetGravityScale(_rb.m_GravityScale);
    b->SetLinearDamping(_rb.m_LinearDrag);
    b->SetAngularDamping(_rb.m_AngularDrag);
    const bool fixedRotation = (_rb.m_Constraints & kFreezeRotation) != 0;
    if (b->IsFixedRotation() != fixedRotation) b->SetFixedRotation(fixedRotation);
    if (fixedRotation) b->SetAngularVelocity(0.f);
    if (b->IsEnabled() != _rb.m_Simulated) {
        // Drops the recorded touching pairs before the body leaves the simulation.
        if (!_rb.m_Simulated) PurgePairs(_rb);
        b->SetEnabled(_rb.m_Simulated);
    }
    // Must come last: SetType and SetFixedRotation make Box2D recompute the mass from the
    // fixtures, which would replace m_Mass.
    UpdateMass(_rb);
}

void PhysicsSystem::UpdateMass(Rigidbody2D& _rb) {
    b2Body* b = _rb.m_body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Recomputes from the fixtures first. Otherwise GetMassData would return the values set by the
    // previous call.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    bool solid = false;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) solid = solid || (!f->IsSensor() && f->GetDensity() > 0.f);
    // The shapes give the centre and the inertia's distribution; the mass is the component's.
    if (solid && md.mass > 0.f) {
        // Inertia grows in proportion to mass for a fixed shape. A 2 x 3 box at density 1 has mass
        // 6, so an m_Mass of 3 halves the inertia.
        md.I *= _rb.m_Mass / md.mass;
    } else {
        // With triggers alone, or no fixtures, the body keeps its mass, centred on its origin, and
        // has no inertia, so torques do not turn it.
        md.center.SetZero();
        md.I = 0.f;
    }
    md.mass = _rb.m_Mass;
    b->SetMassData(&md);
}

int PhysicsSystem::LayerOf(const Collider2D& _c) const {
    const int layer = _c.entity().layer();
    // Warned when first seen, not on every rebuild of a moving body.
    if ((layer < 0 || layer >= CollisionMatrix::kLayerCount) && (layer != _c.m_layer || !_c.m_fixture))
        Log::Warning("physics: entity '" + _c.name() + "' has layer " + std::to_string(layer) + " outside 0..31; treated as 0");
    // Returned raw, so a later change is still noticed; FilterLayer maps it to 0 when pairs are
    // tested.
    return layer;
}

void PhysicsSystem::DropFixture(Collider2D& _c) {
    // A static body of its own takes the fixture with it, so both pointers are cleared here and
    // the fixture branch below is skipped.
    if (_c.m_ownBody) {
        _c.m_ownBody->GetUserData().pointer = 0;
        if (_c.m_fixture) _c.m_fixture->GetUserData().pointer = 0;
        if (m_locked) m_deadBodies.push_back(_c.m_ownBody);
        else m_world->DestroyBody(_c.m_ownBody);
        _c.m_ownBody = nullptr;
        _c.m_fixture = nullptr;
    }
    if (_c.m_fixture) {
        _c.m_fixture->GetUserData().pointer = 0;
        if (m_locked) {
            m_deadFixtures.push_back(_c.m_fixture);
        } else {
            _c.m_fixture->GetBody()->DestroyFixture(_c.m_fixture);
            // The mass is updated after the fixture is gone, so the removed shape no longer
            // counts. In a locked world Flush does this later.
            if (_c.m_rigidbody) UpdateMass(*_c.m_rigidbody);
        }
        _c.m_fixture = nullptr;
    }
    // Unlinked last because the mass update above still needs m_rigidbody.
    if (Rigidbody2D* rb = _c.m_rigidbody) {
        std::erase(rb->m_colliders, &_c);
        _c.m_rigidbody = nullptr;
    }
}

// Finds the body, measures the box in its frame, then replaces the fixture if the box changed or
// _force is set. Run it with the world unlocked, since it creates and destroys Box2D objects
// directly.
void PhysicsSystem::RebuildCollider(Collider2D& _c, bool _force) {
    // Bodies appearing or leaving mark their colliders for a forced rebuild, so a collider that kept its
    // parent keeps its body; only then is the hierarchy searched (a moving body re-checks its colliders each step).
    Rigidbody2D* rb = nullptr;
    const Transform* parent = _c.transform().parent();
    const bool samePlace = !_force && parent == _c.m_parentSeen && (_c.m_rigidbody || _c.m_ownBody);
    if (samePlace && _c.m_rigidbody) {
        // The direct parent can be unchanged while an ancestor moved elsewhere in the hierarchy.
        // If the body is no longer above the collider, the search below runs after all.
        if (_c.transform().IsChildOf(_c.m_rigidbody->transform())) rb = _c.m_rigidbody;
    }
    if (!samePlace || (_c.m_rigidbody && !rb)) {
        // Starts at the collider's own transform, so a body on the same entity wins over one
        // further up. Bodies not made yet are passed over; CreateBody marks the colliders again.
        for (const Transform* t = &_c.transform(); t && !rb; t = t->parent())
            if (Rigidbody2D* r = t->entity().GetComponent<Rigidbody2D>(); r && r->m_system == this && r->m_body) rb = r;
    }
    _c.m_parentSeen = parent;

    const Pose2D frame = PoseOf(rb ? rb->transform() : _c.transform());
    glm::vec2 center, half;
    float angle;
    BoxInFrame(_c, frame, center, half, angle);
    if (!IsFinite(frame) || !IsFinite(Pose2D{center, angle})) {
        Log::Error("physics: collider on '" + _c.name() + "' has a non-finite position; it touches nothing until moved");
        DropFixture(_c);
        // The version is stored even on failure, so this transform state counts as handled.
        m_sync[_c.m_syncIndex].version = _c.transform().version();
        return;
    }
    const int layer = LayerOf(_c);
    SyncEntry& sync = m_sync[_c.m_syncIndex];
    sync.version = _c.transform().version();
    sync.layer = layer;
    if (rb) {
        // Stores how far the collider's version is ahead of its body's: 12 against 5 gives 7.
        // Unsigned subtraction wraps, so a smaller collider version is fine.
        _c.m_versionOffset = sync.version - rb->transform().version();
        _c.m_bodyEpoch = rb->m_shapeEpoch;
    }

    // A new attachment means the cached box was measured in another frame, so comparing with it
    // would mislead; hence the forced rebuild.
    const bool attachmentChanged = rb != _c.m_rigidbody || (!rb && !_c.m_ownBody);
    if (attachmentChanged) {
        DropFixture(_c);
        _force = true;
    }
    if (!rb && !_c.m_ownBody) {
        b2BodyDef d;
        d.type = b2_staticBody;
        d.position = ToB2(frame.p);
        d.angle = frame.angle;
        _c.m_ownBody = m_world->CreateBody(&d);
    } else if (!rb) {
        // Moving a lone collider leaves its box unchanged in its own frame, so shifting the static
        // body is enough and the fixture survives. Wrapping the difference makes angles a full
        // turn apart compare equal.
        const b2Transform& xf = _c.m_ownBody->GetTransform();
        if (!Near(ToGlm(xf.p), frame.p) || !Near(WrapAngle(xf.q.GetAngle() - frame.angle), 0.f))
            _c.m_ownBody->SetTransform(ToB2(frame.p), frame.angle);
    }

    // The usual exit for a collider carried along by its body: the box in the body frame is the
    // same, and at most the layer needs refiltering.
    if (!_force && Near(center, _c.m_fixCenter) && Near(half, _c.m_fixHalf) && Near(angle, _c.m_fixAngle)) {
        if (layer != _c.m_layer) {
            _c.m_layer = layer;
            if (_c.m_fixture) _c.m_fixture->Refilter();
        }
        return;
    }

    // Recreating the fixture keeps the collider's identity, so a pair that still touches reports nothing.
    if (_c.m_fixture) {
        _c.m_fixture->GetUserData().pointer = 0;
        _c.m_fixture->GetBody()->DestroyFixture(_c.m_fixture);
        _c.m_fixture = nullptr;
    }
    _c.m_fixCenter = center;
    _c.m_fixHalf = half;
    _c.m_fixAngle = angle;
    _c.m_layer = layer;
    // DropFixture cleared m_rigidbody if the attachment changed, so the collider enters the body's
    // list once per attachment.
    if (rb && _c.m_rigidbody != rb) {
        rb->m_colliders.push_back(&_c);
        _c.m_rigidbody = rb;
    }
    // A box too thin for a polygon gets no fixture, but the collider stays attached and its box is
    // cached, so a later change of size can build one.
    if (half.x >= kMinHalfExtent && half.y >= kMinHalfExtent && std::isfinite(half.x) && std::isfinite(half.y)) {
        b2PolygonShape shape;
        shape.SetAsBox(half.x, half.y, ToB2(center), angle);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = _c.m_IsTrigger;
        // Density 1 weights solid shapes by area, and UpdateMass scales the total to m_Mass.
        // Triggers add no mass.
        fd.density = _c.m_IsTrigger ? 0.f : 1.f;
        fd.friction = _c.m_Friction;
        fd.restitution = _c.m_Bounciness;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&_c);
        b2Body* body = rb ? rb->m_body : _c.m_ownBody;
        _c.m_fixture = body->CreateFixture(&fd);
    }
    // Creating or destroying a fixture with density makes Box2D recompute the mass, so the
    // component's value is applied again.
    if (rb) UpdateMass(*rb);
}

}  // namespace engine
