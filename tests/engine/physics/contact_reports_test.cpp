/*
 * Builds small scenes of boxes in a PhysicsWorld, steps them and checks which contact reports the
 * two sides of a pair receive. The Recorder on a box appends lines such as "zone +T ball" to the
 * world's log, receiver first, and the tests compare that log with the expected lines. The log is
 * reached through one static pointer that a PhysicsWorld sets and clears, so two worlds must not
 * be alive at once. The tests after the table cover collision contents, disabled receivers and
 * changes made inside a report.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/entity.hpp"
#include "physics_world.hpp"

using namespace engine;
using ozla_test::Kind;
using ozla_test::PhysicsWorld;

namespace {

BoxCollider2D* BoxOf(Entity* _e) { return _e->GetComponent<BoxCollider2D>(); }

/// Destroys whatever its trigger meets, inside the report.
class Eater : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D& _other) override { DestroyImmediate(&_other.entity()); }
};

struct ContactCase {
    const char* name;
    std::function<void(PhysicsWorld&)> run;
    std::vector<std::string> expected;  // compared as multisets: each report exactly as often as listed
};

const ContactCase kCases[] = {
    {"trigger and solid body: enter once, exit once",
     [](PhysicsWorld& w) {
         w.Box("zone", {0, 0}, {2, 2}, Kind::StaticTrigger);
         Entity* ball = w.Box("ball", {0, 0}, {0.5f, 0.5f}, Kind::Body);
         w.engine.RunFrames(5);
         ball->transform().SetPosition({10, 0, 0});
         w.engine.RunFrames(5);
     },
     {"zone +T ball", "ball +T zone", "zone -T ball", "ball -T zone"}},
    {"two solids: collision enter once while resting",
     [](PhysicsWorld& w) {
         w.Box("ground", {0, 0}, {10, 1}, Kind::StaticSolid);
         Entity* box = w.Box("box", {0, 1}, {1, 1}, Kind::Body);
         // Box() turns gravity off for bodies, so without this nothing would press the box onto
         // the ground.
         box->GetComponent<Rigidbody2D>()->SetGravityScale(1.f);
         w.engine.RunFrames(30);
     },
     {"ground +C box", "box +C ground"}},
    {"trigger on a compound child reports to the child's entity",
     [](PhysicsWorld& w) {
         Entity* hero = w.Box("hero", {0, 0}, {1, 1}, Kind::Body);
         // Spans y from -0.9 to -0.5 and the ground from -0.85 to -0.75, while the hero ends at
         // -0.5. Only the feet reach the ground, so no collision with the hero is expected.
         Entity* feet = w.Box("feet", {0, -0.7f}, {0.8f, 0.4f}, Kind::ChildTrigger, hero);
         w.Box("ground", {0, -0.8f}, {4, 0.1f}, Kind::StaticSolid);
         w.engine.RunFrames(5);
         EXPECT_EQ(BoxOf(feet)->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());
     },
     {"feet +T ground", "ground +T feet"}},
    {"two triggers of one body never meet",
     [](PhysicsWorld& w) {
         Entity* hero = w.Box("hero", {0, 0}, {1, 1}, Kind::Body);
         // Spans x from -0.5 to 0.1, and the right one from -0.1 to 0.5, so the two overlap but
         // share the hero's rigidbody.
         w.Box("left", {-0.2f, 0}, {0.6f, 1}, Kind::ChildTrigger, hero);
         w.Box("right", {0.2f, 0}, {0.6f, 1}, Kind::ChildTrigger, hero);
         w.engine.RunFrames(5);
     },
     {}},
    {"triggers on a layer that does not meet itself stay apart",
     [](PhysicsWorld& w) {
         // All three boxes overlap one another, so the missing reports between a and b can only
         // come from the matrix.
         w.physics->SetLayersMeet(9, 9, false);
         w.Box("a", {0, 0}, {1, 1}, Kind::BodyTrigger)->SetLayer(9);
         w.Box("b", {0.3f, 0}, {1, 1}, Kind::BodyTrigger)->SetLayer(9);
         w.Box("c", {-0.3f, 0}, {1, 1}, Kind::BodyTrigger);  // layer 0 meets both
         w.engine.RunFrames(5);
     },
     {"a +T c", "c +T a", "b +T c", "c +T b"}},
    {"resizing and moving the shape while it still overlaps reports nothing",
     [](PhysicsWorld& w) {
         Entity* zone = w.Box("zone", {0, 0}, {2, 2}, Kind::StaticTrigger);
         w.Box("ball", {0, 0}, {0.5f, 0.5f}, Kind::Body);
         w.engine.RunFrames(3);
         // The right edge stays at 1, as offset plus half the size is 0.05i + 1 - 0.05i, while the
         // left edge moves in from -1 to -0.1. The ball reaches from -0.25 to 0.25, so the overlap
         // never breaks.
         for (int i = 0; i < 10; ++i) {  // the shrinking of a dissolving platform
             BoxOf(zone)->SetSize({2.f - 0.1f * i, 2.f});
             BoxOf(zone)->SetOffset({0.05f * i, 0.f});
             w.engine.RunFrames(1);
         }
         zone->transform().SetLocalScale({1.f, 0.5f, 1.f});
         w.engine.RunFrames(2);
         BoxOf(zone)->SetSize({0.f, 2.f});  // gone to nothing: the pair ends
         w.engine.RunFrames(2);
     },
     {"zone +T ball", "ball +T zone", "zone -T ball", "ball -T zone"}},
    {"a destroyed collider leaves without exit reports",
     [](PhysicsWorld& w) {
         Entity* zone = w.Box("zone", {0, 0}, {2, 2}, Kind::StaticTrigger);
         w.Box("ball", {0, 0}, {0.5f, 0.5f}, Kind::Body);
         w.engine.RunFrames(3);
         // The ball gets no exit for the zone, so a receiver that keeps its own list of touched
         // colliders cannot count on an exit to empty it.
         Destroy(zone);
         w.engine.RunFrames(3);
     },
     {"zone +T ball", "ball +T zone"}},
    {"a disabled collider leaves silently and enters again when re-enabled",
     [](PhysicsWorld& w) {
         Entity* zone = w.Box("zone", {0, 0}, {2, 2}, Kind::StaticTrigger);
         Entity* ball = w.Box("ball", {0, 0}, {0.5f, 0.5f}, Kind::Body);
         w.engine.RunFrames(3);
         // The pair enters three times in this case, at the start, on re-enabling and on
         // reactivation, with two reports each and no exit in between.
         BoxOf(zone)->SetEnabled(false);
         w.engine.RunFrames(3);
         BoxOf(zone)->SetEnabled(true);
         w.engine.RunFrames(3);
         ball->SetActive(false);  // deactivating the entity is the same
         w.engine.RunFrames(3);
         ball->SetActive(true);
         w.engine.RunFrames(3);
     },
     {"zone +T ball", "ball +T zone", "zone +T ball", "ball +T zone", "zone +T ball", "ball +T zone"}},
    {"the layer matrix keeps solids apart",
     [](PhysicsWorld& w) {
         w.physics->SetLayersMeet(3, 4, false);
         w.Box("ground", {0, 0}, {10, 1}, Kind::StaticSolid)->SetLayer(3);
         Entity* box = w.Box("box", {0, 1}, {1, 1}, Kind::Body);
         box->SetLayer(4);
         box->GetComponent<Rigidbody2D>()->SetGravityScale(1.f);
         w.engine.RunFrames(60);
         EXPECT_LT(box->transform().position().y, -2.f);  // fell through
     },
     {}},
    {"a receiver destroying what it meets stops that pair's other reports",
     [](PhysicsWorld& w) {
         Entity* zone = w.Box("zone", {0, 0}, {4, 4}, Kind::StaticTrigger);
         // The zone's side of each pair is reported first. Once the Eater has destroyed the ball,
         // "ball +T zone" has no receiver left and is dropped.
         zone->AddComponent<Eater>();
         w.Box("ball", {0, 0}, {0.5f, 0.5f}, Kind::Body);
         w.Box("cube", {1, 0}, {0.5f, 0.5f}, Kind::Body);
         w.engine.RunFrames(5);
         EXPECT_EQ(w.engine.Find("ball"), nullptr);
         EXPECT_EQ(w.engine.Find("cube"), nullptr);
     },
     {"zone +T ball", "zone +T cube"}},
};

TEST(ContactReports, Table) {
    for (const ContactCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case, destroyed at the end of the pass, keeps the log lines and layer
        // settings of one case out of the next.
        PhysicsWorld w;
        c.run(w);
        std::vector<std::string> got = w.log, want = c.expected;
        // Sorting both copies leaves the order of reports unchecked, but a missing or doubled
        // report still fails.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST(ContactReports, CollisionCarriesTheOtherSideAndANormalTowardsTheReceiver) {
    PhysicsWorld w;
    Entity* ground = w.Box("ground", {0, 0}, {10, 1}, Kind::StaticSolid);
    // The box's bottom starts at 0.7, which is 0.2 above the ground's top at 0.5. Falling that far
    // gives about 2 units per second at impact (the root of 2 * 9.81 * 0.2), enough for the
    // velocity check below.
    Entity* box = w.Box("box", {0, 1.2f}, {1, 1}, Kind::Body);
    box->GetComponent<Rigidbody2D>()->SetGravityScale(1.f);
    w.engine.RunFrames(30);
    const Collision2D& toBox = box->GetComponent<ozla_test::Recorder>()->lastEnter;
    ASSERT_EQ(toBox.collider, BoxOf(ground));
    // In a report, collider is the other side and otherCollider the receiver's own.
    EXPECT_EQ(toBox.otherCollider, BoxOf(box));
    EXPECT_EQ(toBox.entity, ground);
    EXPECT_EQ(toBox.rigidbody, nullptr);
    EXPECT_NEAR(toBox.normal.y, 1.f, 1e-4f);  // from the ground up into the box
    EXPECT_EQ(toBox.contactCount, 2);
    EXPECT_GT(toBox.relativeVelocity.y, 1.f);  // seen from the falling box, the ground comes up at it
    const Collision2D& toGround = ground->GetComponent<ozla_test::Recorder>()->lastEnter;
    EXPECT_EQ(toGround.rigidbody, box->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(toGround.normal.y, -1.f, 1e-4f);
    EXPECT_TRUE(BoxOf(box)->IsTouching(*BoxOf(ground)));
    EXPECT_TRUE(box->GetComponent<Rigidbody2D>()->IsTouching(*BoxOf(ground)));
}

TEST(ContactReports, DisabledBehavioursHearNothing) {
    PhysicsWorld w;
    // Only the Recorder is disabled, not the collider, so the ball still meets the zone and gets
    // its report.
    w.Box("zone", {0, 0}, {2, 2}, Kind::StaticTrigger)->GetComponent<ozla_test::Recorder>()->SetEnabled(false);
    w.Box("ball", {0, 0}, {0.5f, 0.5f}, Kind::Body);
    w.engine.RunFrames(3);
    EXPECT_EQ(w.log, std::vector<std::string>{"ball +T zone"});
}

TEST(ContactReports, CollidersAddedAndRemovedInsideAReportAreQueued) {
    // A report handler that spawns a trigger on enter and disables its own collider.
    struct Spawner : Behaviour {
        PhysicsWorld* world = nullptr;
        void OnTriggerEnter2D(Collider2D&) override {
            // Reports are delivered with the physics world locked, so the spawned box cannot join
            // this step's contacts. Disabling the zone, though, already drops the other report of
            // the current pair.
            EXPECT_TRUE(world->physics->isLocked());
            world->Box("spawned", {0, 0}, {1, 1}, Kind::StaticTrigger);
            GetComponent<BoxCollider2D>()->SetEnabled(false);
        }
    };
    PhysicsWorld w;
    Entity* zone = w.Box("zone", {0, 0}, {2, 2}, Kind::StaticTrigger);
    zone->AddComponent<Spawner>()->world = &w;
    w.Box("ball", {0, 0}, {0.5f, 0.5f}, Kind::Body);
    w.engine.RunFrames(3);
    std::vector<std::string> got = w.log;
    std::sort(got.begin(), got.end());
    // The zone left inside its own report, so the ball never heard of it; the spawned trigger is met next step.
    EXPECT_EQ(got, (std::vector<std::string>{"ball +T spawned", "spawned +T ball", "zone +T ball"}));
}

}  // namespace
