// Contact bookkeeping of PhysicsSystem: the set of touching collider pairs, its diff from step to step,
// and the reports to behaviours. Pairs are keyed by collider identity, so a fixture that is rebuilt while it
// still touches reports nothing, and a collider that leaves (disabled, destroyed) takes its pairs with it.
#include <algorithm>
#include <exception>

#include <box2d/box2d.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_math.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

using namespace physics_detail;

namespace {

std::uint64_t PairKey(std::uint32_t _lo, std::uint32_t _hi) { return (static_cast<std::uint64_t>(_lo) << 32) | _hi; }

}  // namespace

bool PhysicsSystem::Live(const Collider2D* _c) const { return _c && _c->m_system == this && _c->isActiveAndEnabled(); }

void PhysicsSystem::PurgePairs(const Collider2D& _c) {
    std::erase_if(m_pairs, [&](const Pair& _p) { return _p.a == &_c || _p.b == &_c; });
}

void PhysicsSystem::PurgePairs(const Rigidbody2D& _rb) {
    for (const Collider2D* c : _rb.m_colliders) PurgePairs(*c);
}

bool PhysicsSystem::AreTouching(const Collider2D& _a, const Collider2D& _b) const {
    if (_a.m_system != this || _b.m_system != this || _a.m_serial == _b.m_serial) return false;
    const std::uint64_t key = PairKey(std::min(_a.m_serial, _b.m_serial), std::max(_a.m_serial, _b.m_serial));
    auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key, [](const Pair& _p, std::uint64_t _k) { return _p.key < _k; });
    return it != m_pairs.end() && it->key == key;
}

void PhysicsSystem::GatherPairs() {
    m_scratch.clear();
    for (b2Contact* k = m_world->GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching()) continue;
        Collider2D* a = reinterpret_cast<Collider2D*>(k->GetFixtureA()->GetUserData().pointer);
        Collider2D* b = reinterpret_cast<Collider2D*>(k->GetFixtureB()->GetUserData().pointer);
        if (!a || !b) continue;
        if (a->m_serial > b->m_serial) std::swap(a, b);
        m_scratch.push_back({PairKey(a->m_serial, b->m_serial), a, b, k, a->m_IsTrigger || b->m_IsTrigger});
    }
    std::sort(m_scratch.begin(), m_scratch.end(), [](const Pair& _x, const Pair& _y) { return _x.key < _y.key; });

    m_events.clear();
    // Velocity before the solver resolved the contact, as an impact speed should be.
    auto VelocityOf = [](const Collider2D& _c) { return _c.m_rigidbody ? _c.m_rigidbody->m_preVelocity : glm::vec2(0.f); };
    auto addEvent = [&](const Pair& _p, bool _enter) {
        Event e{Ref<Collider2D>(_p.a), Ref<Collider2D>(_p.b), _enter, _p.trigger, {}, {}};
        if (!_p.trigger) {
            const glm::vec2 va = VelocityOf(*_p.a), vb = VelocityOf(*_p.b);
            e.toA.relativeVelocity = vb - va;
            e.toB.relativeVelocity = va - vb;
            if (_enter && _p.contact) {
                b2WorldManifold wm;
                _p.contact->GetWorldManifold(&wm);
                const int n = _p.contact->GetManifold()->pointCount;
                // Box2D's normal points from fixture A to fixture B; ours from the other collider to the receiver.
                glm::vec2 aToB = ToGlm(wm.normal);
                if (ColliderOf(_p.contact->GetFixtureA()) != _p.a) aToB = -aToB;
                e.toA.normal = -aToB;
                e.toB.normal = aToB;
                e.toA.contactCount = e.toB.contactCount = n;
                for (int i = 0; i < n && i < 2; ++i) e.toA.points[i] = e.toB.points[i] = ToGlm(wm.points[i]);
            }
        }
        m_events.push_back(std::move(e));
    };
    std::size_t i = 0, j = 0;
    while (i < m_scratch.size() || j < m_pairs.size()) {
        if (j == m_pairs.size() || (i < m_scratch.size() && m_scratch[i].key < m_pairs[j].key)) {
            addEvent(m_scratch[i++], true);
        } else if (i == m_scratch.size() || m_pairs[j].key < m_scratch[i].key) {
            addEvent(m_pairs[j++], false);
        } else {
            // A pair keeps the kind it began with, so its exit matches its enter.
            m_scratch[i++].trigger = m_pairs[j++].trigger;
        }
    }
    for (Pair& p : m_scratch) p.contact = nullptr;
    m_pairs.swap(m_scratch);
}

void PhysicsSystem::Dispatch() {
    // Receivers may disable or destroy colliders; such a collider's pairs leave silently, so every
    // report re-checks both sides first.
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        const Event& e = m_events[i];
        if (!Live(e.a.get()) || !Live(e.b.get())) continue;
        Deliver(*e.a.get(), *e.b.get(), e, e.toA);
        if (!Live(e.a.get()) || !Live(e.b.get())) continue;
        Deliver(*e.b.get(), *e.a.get(), e, e.toB);
    }
    m_events.clear();
}

void PhysicsSystem::Deliver(Collider2D& _self, Collider2D& _other, const Event& _e, const Collision2D& _collision) {
    const Ref<Collider2D> self(&_self), other(&_other);
    m_receivers.clear();
    for (const auto& comp : _self.entity().components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->isActiveAndEnabled()) m_receivers.emplace_back(b);
    for (const Ref<Behaviour>& r : m_receivers) {
        Behaviour* b = r.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        Collider2D* s = self.get();
        Collider2D* o = other.get();
        if (!Live(s) || !Live(o)) return;
        try {
            if (_e.trigger) {
                if (_e.enter) b->OnTriggerEnter2D(*o);
                else b->OnTriggerExit2D(*o);
            } else {
                Collision2D c = _collision;
                c.collider = o;
                c.otherCollider = s;
                c.entity = &o->entity();
                c.rigidbody = o->m_rigidbody;
                if (_e.enter) b->OnCollisionEnter2D(c);
                else b->OnCollisionExit2D(c);
            }
        } catch (const std::exception& _ex) {
            Log::Error("physics: a contact report on '" + (r ? r->name() : std::string("?")) + "' threw: " + _ex.what());
        } catch (...) {
            Log::Error("physics: a contact report on '" + (r ? r->name() : std::string("?")) + "' threw");
        }
    }
}

}  // namespace engine
