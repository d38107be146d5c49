// Physics2D-style queries of PhysicsSystem.
#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/entity.hpp"
#include "engine/physics/physics_math.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// Shared filter of the queries: bit n of the mask admits layer n, so mask 5 admits layers 0 and 2.
// The range test must precede the shift, which is undefined for negative counts or counts of 32
// and more.
bool Accepts(const Collider2D* _c, std::uint32_t _mask, bool _triggers) {
    if (!_c || (_c->isTrigger() && !_triggers)) return false;
    const int layer = _c->entity().layer();
    return layer >= 0 && layer < 32 && ((_mask >> layer) & 1u);
}

template <class F>
class AabbQuery final : public b2QueryCallback {
public:
    explicit AabbQuery(F _f) : m_f(std::move(_f)) {}
    bool ReportFixture(b2Fixture* _fixture) override {
        m_f(_fixture);
        // Returning true keeps Box2D's search going; false would end it at the first candidate.
        return true;
    }

private:
    F m_f;
};

// Keeps a collider from being listed twice, in the order found; the linear search suits short
// result lists.
void AddUnique(std::vector<Collider2D*>& _out, Collider2D* _c) {
    if (std::find(_out.begin(), _out.end(), _c) == _out.end()) _out.push_back(_c);
}

}  // namespace

std::vector<Collider2D*> PhysicsSystem::OverlapBox(glm::vec2 _center, glm::vec2 _size, float _angle, std::uint32_t _mask, bool _triggers) {
    // Pending collider changes are applied first, so the query sees them without waiting for a
    // step.
    Flush();
    std::vector<Collider2D*> out;
    const glm::vec2 half = glm::abs(_size) * 0.5f;
    // Written as a negated test so that NaN sizes are turned away along with zero ones; negative
    // sizes were already mirrored by abs.
    if (!(half.x > 0.f && half.y > 0.f)) return out;
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, ToB2(_center), glm::radians(_angle));
    // Drops the skin Box2D gives polygons, so the query box itself is not widened by it.
    box.m_radius = 0.f;
    // The centre and angle are already baked into the box's vertices, so its own transform must
    // stay identity or they would count twice.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB aabb;
    box.ComputeAABB(&aabb, identity, 0);
    auto visit = [&](b2Fixture* _f) {
        Collider2D* c = ColliderOf(_f);
        if (!Accepts(c, _mask, _triggers) || !_f->GetBody()->IsEnabled()) return;
        // QueryAABB only compares bounding boxes; this exact test drops fixtures whose bounds
        // overlap but whose shape does not.
        if (b2TestOverlap(&box, 0, _f->GetShape(), 0, identity, _f->GetBody()->GetTransform())) AddUnique(out, c);
    };
    AabbQuery<decltype(visit)> q(visit);
    m_world->QueryAABB(&q, aabb);
    return out;
}

std::vector<Collider2D*> PhysicsSystem::OverlapPoint(glm::vec2 _point, std::uint32_t _mask, bool _triggers) {
    Flush();
    std::vector<Collider2D*> out;
    b2AABB aabb;
    // The tiny box merely gathers candidates; TestPoint below decides with the exact point.
    aabb.lowerBound = ToB2(_point - glm::vec2(1e-4f));
    aabb.upperBound = ToB2(_point + glm::vec2(1e-4f));
    auto visit = [&](b2Fixture* _f) {
        Collider2D* c = ColliderOf(_f);
        if (Accepts(c, _mask, _triggers) && _f->GetBody()->IsEnabled() && _f->TestPoint(ToB2(_point))) AddUnique(out, c);
    };
    AabbQuery<decltype(visit)> q(visit);
    m_world->QueryAABB(&q, aabb);
    return out;
}

RaycastHit2D PhysicsSystem::Raycast(glm::vec2 _origin, glm::vec2 _direction, float _distance, std::uint32_t _mask, bool _triggers) {
    Flush();
    RaycastHit2D hit;
    const float len = glm::length(_direction);
    if (!(len > 0.f) || !(_distance > 0.f) || !std::isfinite(_distance)) return hit;
    // Dividing by the length makes the distance count in world units: direction (3,4) with
    // distance 10 ends at the origin plus (6,8).
    const glm::vec2 end = _origin + _direction / len * _distance;
    struct Closest final : b2RayCastCallback {
        std::uint32_t mask;
        bool triggers;
        RaycastHit2D* hit;
        float fraction = 1.f;
        float ReportFixture(b2Fixture* _f, const b2Vec2& _p, const b2Vec2& _n, float _fraction) override {
            Collider2D* c = ColliderOf(_f);
            if (!Accepts(c, mask, triggers)) return -1.f;  // ignore and go on
            // Box2D reports fixtures in no set order, but after each clip only nearer ones can
            // follow, so overwriting leaves the closest.
            hit->collider = c;
            hit->point = ToGlm(_p);
            hit->normal = ToGlm(_n);
            fraction = _fraction;
            return _fraction;  // clip the ray to the closest hit so far
        }
    } cb;
    cb.mask = _mask;
    cb.triggers = _triggers;
    cb.hit = &hit;
    m_world->RayCast(&cb, ToB2(_origin), ToB2(end));
    // The fraction runs along the full ray: 0.25 of distance 10 is 2.5.
    if (hit.collider) hit.distance = cb.fraction * _distance;
    return hit;
}

}  // namespace engine
