#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine_system.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/collision_matrix.hpp"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace engine {

class Behaviour;
class Rigidbody2D;
class Transform;
class Entity;

/// The closest hit of a ray cast.
struct RaycastHit2D {
    /// Null when nothing was hit.
    Collider2D* collider = nullptr;
    /// World point where the ray enters the shape.
    glm::vec2 point{0.f};
    /// Surface normal there, pointing out of the shape.
    glm::vec2 normal{0.f};
    /// Distance from the origin along the ray.
    float distance = 0.f;
    /// True when something was hit.
    explicit operator bool() const { return collider != nullptr; }
};

/// The 2D physics service: owns the Box2D world, keeps bodies and colliders in step with their transforms,
/// and reports contacts from its own record of touching collider pairs. Add one per engine.
class PhysicsSystem final : public EngineSystem {
public:
    /// Solver iterations per step.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    /// Layer mask selecting every layer.
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    /// An empty world; every layer pair meets until settings or code say otherwise. Does no file I/O.
    explicit PhysicsSystem(glm::vec2 _gravity = {0.f, -9.81f});
    /// Detaches every component still registered, so they may outlive it harmlessly.
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// Syncs moved transforms, steps the world, enforces frozen axes, writes poses back, reports contacts.
    void OnPhysicsStep(float _dt) override;

    /// World gravity in units per second squared.
    glm::vec2 gravity() const;
    /// Takes effect at the next step.
    void SetGravity(glm::vec2 _gravity);

    /// Reads gravity, layer names and ignored layer pairs (see docs); false (logged) when unusable.
    bool LoadSettingsText(const std::string& _json, const std::string& _fileForErrors = "<text>");
    /// LoadSettingsText on a file path or URL; false (logged) when it cannot be read.
    bool LoadSettingsFile(const std::string& _pathOrUrl);
    /// Loads "settings/physics.json" from the current engine's asset folder.
    bool LoadSettingsFromAssets();

    /// The layer pairs that meet.
    const CollisionMatrix& collisionMatrix() const { return m_matrix; }
    /// Replaces the whole matrix; existing contacts are filtered again before the next step.
    void SetCollisionMatrix(const CollisionMatrix& _matrix);
    /// Whether colliders on layers `_a` and `_b` may meet; applied before the next step.
    void SetLayersMeet(int _a, int _b, bool _meet);

    /// Colliders whose shape overlaps the box (angle in degrees), on layers in `_layerMask`.
    /// Not usable from a contact report while bodies made in it are still queued.
    std::vector<Collider2D*> OverlapBox(glm::vec2 _center, glm::vec2 _size, float _angle = 0.f, std::uint32_t _layerMask = kAllLayers,
                                        bool _includeTriggers = true);
    /// Colliders containing the point.
    std::vector<Collider2D*> OverlapPoint(glm::vec2 _point, std::uint32_t _layerMask = kAllLayers, bool _includeTriggers = true);
    /// The closest collider along the ray within `_distance`; triggers are skipped unless asked for.
    RaycastHit2D Raycast(glm::vec2 _origin, glm::vec2 _direction, float _distance, std::uint32_t _layerMask = kAllLayers,
                         bool _hitTriggers = false);

    /// True when the two colliders touched at the end of the last step.
    bool AreTouching(const Collider2D& _a, const Collider2D& _b) const;
    /// Number of touching pairs at the end of the last step.
    std::size_t touchingPairCount() const { return m_pairs.size(); }
    /// True during a step and its contact reports; body and fixture changes are queued then.
    bool isLocked() const { return m_locked; }

    /// Called by Rigidbody2D::OnEnable only: makes its body (queued while locked).
    void AddBody(Rigidbody2D& _rb);
    /// Called by Rigidbody2D only: destroys its body (queued while locked) and re-homes its colliders.
    void RemoveBody(Rigidbody2D& _rb);
    /// Called by Rigidbody2D setters only: applies type, constraints, mass and simulation to the body.
    void BodySettingsChanged(Rigidbody2D& _rb);
    /// Called by Collider2D::OnEnable only: the fixture is built before the next step or query.
    void AddCollider(Collider2D& _c);
    /// Called by Collider2D only: drops its fixture (queued while locked) and its pairs, silently.
    void RemoveCollider(Collider2D& _c);
    /// Called by Collider2D setters only: rebuilds the fixture before the next step or query.
    void ColliderChanged(Collider2D& _c);

    /// The system of the current engine, or null (logged once per process) when there is none.
    static PhysicsSystem* Find();

private:
    class LayerFilter;
    struct SyncEntry {
        Collider2D* collider;
        const Transform* transform;
        const Entity* entity;
        std::uint32_t version;
        int layer;  // copy of the collider's, so the per-step check stays within two cache lines
    };
    struct Pair {
        std::uint64_t key;
        Collider2D* a;  // lower serial
        Collider2D* b;
        b2Contact* contact;  // valid only while the pair list is being built
        bool trigger;
    };
    struct Event {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool enter;
        bool trigger;
        Collision2D toA;  // what a's behaviours receive (collisions only)
        Collision2D toB;
    };

    void Flush();
    void CreateBody(Rigidbody2D& _rb);
    void DetachColliders(Rigidbody2D& _rb);
    void MarkDirty(Collider2D& _c);
    void RebuildCollider(Collider2D& _c, bool _force);
    void DropFixture(Collider2D& _c);
    void ApplyBodySettings(Rigidbody2D& _rb);
    void UpdateMass(Rigidbody2D& _rb);
    void Refilter(Collider2D& _c);
    void RefilterAll();
    void PurgePairs(const Collider2D& _c);
    void PurgePairs(const Rigidbody2D& _rb);
    int LayerOf(const Collider2D& _c) const;

    void SyncFromTransforms(float _dt);
    void ApplyConstraintsAfterStep(float _dt);
    void WritePoses();
    void GatherPairs();
    void Dispatch();
    void Deliver(Collider2D& _self, Collider2D& _other, const Event& _e, const Collision2D& _collision);
    bool Live(const Collider2D* _c) const;

    std::unique_ptr<b2World> m_world;
    std::unique_ptr<LayerFilter> m_filter;
    CollisionMatrix m_matrix;
    bool m_locked = false;
    std::uint32_t m_nextSerial = 1;

    std::vector<Rigidbody2D*> m_bodies;        // enabled bodies, made or pending
    std::vector<Rigidbody2D*> m_pendingBodies;
    std::vector<Collider2D*> m_dirty;          // colliders to (re)build
    std::vector<SyncEntry> m_sync;             // every registered collider
    std::vector<b2Fixture*> m_deadFixtures;    // destroyed after the step
    std::vector<b2Body*> m_deadBodies;

    std::vector<Pair> m_pairs;  // touching at the end of the last step, sorted by key
    std::vector<Pair> m_scratch;
    std::vector<Event> m_events;
    std::vector<Ref<Behaviour>> m_receivers;
};

}  // namespace engine
