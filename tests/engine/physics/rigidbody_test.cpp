/*
 * Runs boxes with rigid bodies through an engine for a set number of frames and compares positions
 * and velocities with values worked out by hand. Scenes are built first, stepped with RunFrames,
 * then read back through the transform, the body or an overlap query. The arithmetic counts one
 * frame as one fixed step of kDt, so another step length would shift the expected numbers. Refused
 * input and a missing physics system are judged by the captured log as well.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "physics_world.hpp"

using namespace engine;
using ozla_test::Kind;
using ozla_test::PhysicsWorld;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kG = 9.81f;

// Free fall of Box2D's integrator (velocity first, then position) after n steps from rest.
float FallAfter(int _n, float _g) { return _g * kDt * kDt * static_cast<float>(_n) * static_cast<float>(_n + 1) * 0.5f; }

Entity* Body(PhysicsWorld& _w, const std::string& _name, glm::vec2 _pos, float _gravityScale = 1.f) {
    Entity* e = _w.Box(_name, _pos, {1, 1}, Kind::Body);
    e->GetComponent<Rigidbody2D>()->SetGravityScale(_gravityScale);
    return e;
}

struct ApexCase {
    float mass, gravityScale, impulse;
};

// Expects the peak at v² / 2g. For mass 1, scale 1 and impulse 30 that is 900 / 19.62 = 45.87; the
// stepwise integrator peaks about v * kDt / 2 = 0.25 lower, inside the 1 % allowed.
TEST(Rigidbody, ImpulseApexMatchesTheAnalyticHeight) {
    // Speeds are high enough that the integrator's step error stays well under 1 %.
    for (const ApexCase c : {ApexCase{1.f, 1.f, 30.f}, ApexCase{2.f, 0.5f, 60.f}, ApexCase{0.5f, 2.f, 30.f}}) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << ", gravity scale " << c.gravityScale);
        PhysicsWorld w;
        Entity* e = Body(w, "jumper", {0, 0}, c.gravityScale);
        auto* rb = e->GetComponent<Rigidbody2D>();
        rb->SetMass(c.mass);
        // The mass has to be set before this: the impulse becomes velocity at once, divided by the
        // current mass, and is read below before a step has run.
        rb->AddForce({0, c.impulse}, ForceMode2D::Impulse);
        const float v = c.impulse / c.mass;
        EXPECT_FLOAT_EQ(rb->velocity().y, v);
        float apex = 0.f;
        // Runs until the fall has clearly begun, so the peak lies behind. The longest climb takes
        // about 6.1 s, or 367 frames; the cap of 2000 ends the loop if the body does not come
        // down.
        for (int i = 0; i < 2000 && rb->velocity().y > -1.f; ++i) {
            w.engine.RunFrames(1);
            apex = std::max(apex, e->transform().position().y);
        }
        const float analytic = v * v / (2.f * kG * c.gravityScale);
        EXPECT_NEAR(apex, analytic, 0.01f * analytic);
    }
}

TEST(Rigidbody, FrozenAxesHoldUnderPushesWhileTheOtherAxisMoves) {
    struct Pusher : Behaviour {
        void FixedUpdate() override { GetComponent<Rigidbody2D>()->AddForce({3.f, 0.f}, ForceMode2D::Impulse); }
    };
    PhysicsWorld w;
    Entity* fx = Body(w, "frozenX", {0, 0});
    fx->GetComponent<Rigidbody2D>()->SetConstraints(kFreezePositionX | kFreezeRotation);
    fx->AddComponent<Pusher>();
    // A solid body shoved into its side from the right.
    Entity* shover = Body(w, "shover", {2, 0});
    // The facing sides are 1 unit apart and 20 / 60 = 0.33 is covered per step, so they meet after
    // about three steps. Both fall alike until then, which keeps them level.
    shover->GetComponent<Rigidbody2D>()->SetVelocity({-20.f, 0.f});
    Entity* fy = Body(w, "frozenY", {10, 0});
    fy->GetComponent<Rigidbody2D>()->SetConstraints(kFreezePositionY);
    fy->AddComponent<Pusher>();

    const int n = 40;
    w.engine.RunFrames(n);
    // Compared exactly: a frozen axis must take no drift at all from the pushes or the contact.
    EXPECT_EQ(fx->transform().position().x, 0.f);
    EXPECT_EQ(fx->GetComponent<Rigidbody2D>()->velocity().x, 0.f);
    EXPECT_LT(fx->transform().position().y, -1.f);  // gravity still pulls it down
    EXPECT_EQ(fx->GetComponent<Rigidbody2D>()->rotation(), 0.f);
    EXPECT_EQ(fy->transform().position().y, 0.f);
    EXPECT_EQ(fy->GetComponent<Rigidbody2D>()->velocity().y, 0.f);
    EXPECT_GT(fy->transform().position().x, 10.f + 1.f);  // the push moves it sideways
}

TEST(Rigidbody, TranslatingTheTransformEachStepAddsToGravity) {
    struct Runner : Behaviour {
        float speed = 3.f;
        void FixedUpdate() override { transform().Translate({speed * Time::deltaTime(), 0.f, 0.f}); }
    };
    PhysicsWorld w;
    Entity* runner = Body(w, "runner", {0, 0});
    runner->AddComponent<Runner>();
    // A body under a moving parent follows the parent too.
    Entity* carrier = w.engine.CreateEntity("carrier");
    carrier->AddComponent<Runner>()->speed = -2.f;
    Entity* rider = Body(w, "rider", {0, 0});
    rider->transform().SetParent(&carrier->transform(), false);
    rider->transform().SetLocalPosition({0, 5, 0});

    const int n = 60;
    w.engine.RunFrames(n);
    const float t = static_cast<float>(n) * kDt;
    EXPECT_NEAR(runner->transform().position().x, 3.f * t, 1e-4f);
    // After 60 steps FallAfter gives 9.81 / 3600 * 1830 = 4.987, while g t² / 2 gives 4.905. That
    // gap of 0.08 is far beyond the tolerance, so the continuous formula would fail here.
    EXPECT_NEAR(runner->transform().position().y, -FallAfter(n, kG), 1e-3f);
    EXPECT_NEAR(runner->GetComponent<Rigidbody2D>()->velocity().y, -kG * t, 1e-3f);
    EXPECT_NEAR(runner->GetComponent<Rigidbody2D>()->velocity().x, 0.f, 1e-6f);  // a translation is not a velocity
    EXPECT_NEAR(rider->transform().position().x, -2.f * t, 1e-3f);
    EXPECT_NEAR(rider->transform().position().y, 5.f - FallAfter(n, kG), 1e-3f);
}

TEST(Rigidbody, CompoundShapesSitAtTheirRelativePoseAndFollowScale) {
    PhysicsWorld w;
    w.Box("ground", {0, -0.5f}, {20, 1}, Kind::StaticSolid);  // top at y = 0
    Entity* hero = w.engine.CreateEntity("hero");
    hero->transform().SetPosition({0, 3, 0});
    // The collider exists before the body: adding the body must take it over.
    Entity* foot = w.Box("foot", {0.f, -1.f}, {1.f, 0.2f}, Kind::Child, hero);
    Entity* side = w.Box("side", {1.f, 0.5f}, {0.2f, 0.2f}, Kind::ChildTrigger, hero);
    // With rotation free the hero could tip over on the foot, and the resting heights would no
    // longer follow from the offsets.
    hero->AddComponent<Rigidbody2D>()->SetConstraints(kFreezeRotation);
    ASSERT_EQ(foot->GetComponent<BoxCollider2D>()->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());
    w.engine.RunFrames(120);
    // The foot's bottom (1.1 below the origin) rests on the ground, within Box2D's contact skin.
    EXPECT_NEAR(hero->transform().position().y, 1.1f, 0.03f);
    foot->transform().SetLocalScale({1.f, 3.f, 1.f});  // now 0.6 tall: its bottom is 1.3 below
    w.engine.RunFrames(120);
    EXPECT_NEAR(hero->transform().position().y, 1.3f, 0.03f);
    hero->transform().SetLocalScale({1.f, 2.f, 1.f});  // the body's own scale stretches the offset too: 2.6 below
    // Lifted before stepping because the foot now reaches 2 * (1 + 0.3) = 2.6 below the origin;
    // from the old resting height of 1.3 it would start deep in the ground.
    hero->transform().SetPosition({0, 3, 0});
    w.engine.RunFrames(120);
    EXPECT_NEAR(hero->transform().position().y, 2.6f, 0.03f);
    hero->transform().SetLocalScale({1.f, 1.f, 1.f});
    w.engine.RunFrames(120);
    EXPECT_NEAR(hero->transform().position().y, 1.3f, 0.03f);
    // Turning her round (a mirror about the vertical axis) moves the side trigger to the other side.
    auto sideAt = [&](float _dx) {
        // Probing relative to the hero's present position keeps the small error in resting height
        // out of it. The point aimed at is the trigger's centre.
        const glm::vec3 p = hero->transform().position();
        const auto hits = w.physics->OverlapPoint({p.x + _dx, p.y + 0.5f});
        return std::find(hits.begin(), hits.end(), side->GetComponent<BoxCollider2D>()) != hits.end();
    };
    EXPECT_TRUE(sideAt(1.f));
    hero->transform().SetRotation(EulerToQuat({0.f, 180.f, 0.f}));
    w.engine.RunFrames(1);
    EXPECT_TRUE(sideAt(-1.f));
    EXPECT_FALSE(sideAt(1.f));
    // Removing the body leaves the foot as a static collider where it stands.
    DestroyImmediate(hero->GetComponent<Rigidbody2D>());
    EXPECT_EQ(foot->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
    const Bounds2D b = foot->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.min.y, 0.f, 0.03f);
    EXPECT_NEAR(b.size().y, 0.6f, 1e-4f);
    // The point is inside the foot, which spans y 0 to 0.6, and above the ground's top at 0, so
    // exactly one collider may answer.
    EXPECT_EQ(w.physics->OverlapPoint({0.f, 0.1f}).size(), 1u);
}

TEST(Rigidbody, KinematicMovePositionReachesItsTargetAndPushesDynamics) {
    PhysicsWorld w;
    Entity* piston = w.Box("piston", {0, 0}, {1, 1}, Kind::Body);
    auto* rb = piston->GetComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // Without gravity the crate stays level with the piston. Its near side is at 0.7 and the
    // piston's face at 0.5, so contact comes after about four steps of 0.05.
    Entity* crate = Body(w, "crate", {1.2f, 0}, 0.f);
    for (int i = 1; i <= 30; ++i) {
        rb->MovePosition({0.05f * static_cast<float>(i), 0.f});
        w.engine.RunFrames(1);
        ASSERT_NEAR(piston->transform().position().x, 0.05f * static_cast<float>(i), 1e-5f);
    }
    EXPECT_EQ(rb->velocity(), glm::vec2(0.f));
    EXPECT_GT(crate->transform().position().x, 1.2f + 0.4f);
}

TEST(Rigidbody, WithoutAPhysicsSystemComponentsKeepSettingsAndDoNothing) {
    // Declared outside the inner block so that it outlives the engine and also holds what is
    // logged during teardown.
    LogCapture log;
    {
        ozla_test::TempDir data;
        Engine e(PhysicsWorld::Config(data));
        Entity* a = e.CreateEntity("a");
        auto* rb = a->AddComponent<Rigidbody2D>();
        a->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        e.CreateEntity("b")->AddComponent<BoxCollider2D>();
        rb->SetMass(2.f);
        rb->AddForce({0, 4}, ForceMode2D::Impulse);
        rb->MovePosition({5, 5});
        e.RunFrames(3);
        // 4 / 2 = 2: the impulse changes the stored velocity, but three frames bring neither
        // gravity nor movement.
        EXPECT_EQ(rb->velocity(), glm::vec2(0.f, 2.f));
        EXPECT_EQ(a->transform().position(), glm::vec3(0.f));
        EXPECT_EQ(a->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
        EXPECT_FALSE(a->GetComponent<BoxCollider2D>()->IsTouching(*e.Find("b")->GetComponent<BoxCollider2D>()));
        rb->SetMass(-1.f);  // refused
        EXPECT_EQ(rb->mass(), 2.f);
    }
    int warnings = 0;
    // The comparison adds 1 for a matching line. Several components and three frames must still
    // give a single warning.
    for (const auto& [level, line] : log.Lines()) warnings += line.find("no PhysicsSystem") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("mass must be positive"));
}

TEST(Rigidbody, NonFinitePositionsAreRefusedAndLogged) {
    PhysicsWorld w;
    w.Box("ground", {0, -0.5f}, {10, 1}, Kind::StaticSolid);
    Entity* box = Body(w, "box", {0, 0.5f});
    Entity* wall = w.Box("wall", {3, 0}, {1, 1}, Kind::StaticSolid);
    w.engine.RunFrames(5);
    LogCapture log;
    const float nan = std::nanf("");
    box->transform().SetPosition({nan, 0.f, 0.f});
    wall->transform().SetPosition({0.f, nan, 0.f});
    box->GetComponent<Rigidbody2D>()->SetVelocity({nan, nan});
    w.engine.RunFrames(5);
    EXPECT_TRUE(log.Contains("'box' was moved to a non-finite position"));
    EXPECT_TRUE(log.Contains("collider on 'wall' has a non-finite position"));
    // Read from the body, not the transform, because the NaN was written into the transform.
    EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->position().y, 0.5f, 0.03f);  // the body stayed on the ground
    box->transform().SetPosition({1.f, 0.5f, 0.f});
    wall->transform().SetPosition({-3.f, 0.5f, 0.f});
    w.engine.RunFrames(30);
    // Finite positions are taken again after a refusal. The steady x also shows that the NaN
    // velocity was not kept.
    EXPECT_NEAR(box->transform().position().x, 1.f, 1e-4f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(w.physics->OverlapPoint({-3.f, 0.5f}).size(), 1u);
}

}  // namespace
