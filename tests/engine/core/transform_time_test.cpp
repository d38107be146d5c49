/*
 * Checks transform parenting, rotation conversion, change versions, fixed stepping and adding
 * components by name. Most tests build entities in a headless lockstep engine, while the rotation
 * test needs only the conversion functions. Positions are compared with a small tolerance because
 * they pass through floating-point rotations.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "support/temp_dir.hpp"
#include "test_types.hpp"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& _a, const glm::vec3& _b, float _eps = 1e-4f) {
    EXPECT_NEAR(_a.x, _b.x, _eps);
    EXPECT_NEAR(_a.y, _b.y, _eps);
    EXPECT_NEAR(_a.z, _b.z, _eps);
}

class TransformTimeTest : public ::testing::Test {
protected:
    void SetUp() override { core_test::RegisterTestTypes(); }
    Engine MakeEngine() { return Engine(EngineConfig{.assetPath = "/nonexistent", .dataPath = dir.path(), .lockstep = true, .headless = true}); }
    ozla_test::TempDir dir;
};

// Counts the fixed steps its entity receives. It is added by type, so it has no name in the
// registry.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

}  // namespace

TEST_F(TransformTimeTest, ParentingKeepsOrDropsWorldPlacement) {
    Engine e = MakeEngine();
    Entity* parent = e.CreateEntity("p");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});
    Entity* a = e.CreateEntity("a");
    a->transform().SetLocalPosition({10, 2, 0});
    Entity* b = e.CreateEntity("b");
    b->transform().SetLocalPosition({1, 0, 0});

    a->transform().SetParent(&parent->transform(), true);
    ExpectNear(a->transform().position(), {10, 2, 0});
    ExpectNear(a->transform().localPosition(), {1, 0, 0});  // 2 units up, undone by the 90° turn and the ×2 scale

    // With false the local position is kept and the world position follows from the parent: (1, 0,
    // 0) doubled is (2, 0, 0), turned by 90° is (0, 2, 0), and moved by (10, 0, 0) is (10, 2, 0).
    b->transform().SetParent(&parent->transform(), false);
    ExpectNear(b->transform().localPosition(), {1, 0, 0});
    ExpectNear(b->transform().position(), {10, 2, 0});

    a->transform().SetParent(nullptr);
    ExpectNear(a->transform().position(), {10, 2, 0});
    EXPECT_EQ(parent->transform().childCount(), 1u);

    // No cycles: a parent cannot become its own child's child.
    parent->transform().SetParent(&b->transform());
    // The request is refused and the parent stays a root.
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST_F(TransformTimeTest, EulerAnglesRoundTripAndMirror) {
    for (glm::vec3 deg : {glm::vec3(0, 0, 45), glm::vec3(0, 180, 0), glm::vec3(30, 60, 10), glm::vec3(0, 0, 270)}) {
        glm::vec3 back = QuatToEuler(EulerToQuat(deg));
        // Compares a rotated vector instead of the angles, since different angle triples can
        // describe the same rotation.
        ExpectNear(EulerToQuat(back) * glm::vec3(1, 2, 3), EulerToQuat(deg) * glm::vec3(1, 2, 3));
    }
    // A half turn about the vertical axis mirrors x, the way effects are flipped.
    ExpectNear(EulerToQuat({0, 180, 0}) * glm::vec3(1, 0, 0), {-1, 0, 0});
}

TEST_F(TransformTimeTest, VersionGrowsForDescendantsOnChange) {
    Engine e = MakeEngine();
    Entity* p = e.CreateEntity("p");
    Entity* c = e.CreateEntity("c");
    c->transform().SetParent(&p->transform());
    const auto before = c->transform().version();
    p->transform().Translate({1, 0, 0});
    // The child itself was not touched. Only growth is required, not a particular step.
    EXPECT_GT(c->transform().version(), before);
}

TEST_F(TransformTimeTest, FixedStepsFollowGameTime) {
    Engine e = MakeEngine();
    auto* counter = e.CreateEntity("c")->AddComponent<StepCounter>();
    struct Case {
        float scale;
        int frames;
        int steps;
    };
    // One step falls due per 1/60 second of game time, so the steps are frames times scale: 60 ×
    // 0.05 = 3 and 30 × 2 = 60.
    for (Case c : {Case{1.f, 60, 60}, Case{0.f, 60, 0}, Case{0.05f, 60, 3}, Case{2.f, 30, 60}}) {
        Time::SetTimeScale(c.scale);
        counter->steps = 0;
        // The clocks run on from case to case, so only the difference from these starting values
        // is compared.
        const double t0 = Time::time(), r0 = Time::unscaledTime();
        e.RunFrames(c.frames);
        EXPECT_EQ(counter->steps, c.steps) << "scale " << c.scale;
        EXPECT_NEAR(Time::time() - t0, c.frames / 60.0 * c.scale, 1e-4);
        EXPECT_NEAR(Time::unscaledTime() - r0, c.frames / 60.0, 1e-4);
    }
}

TEST_F(TransformTimeTest, AddComponentByNameAtRunTime) {
    Engine e = MakeEngine();
    Entity* a = e.CreateEntity("a");
    EXPECT_NE(a->AddComponent("Linker"), nullptr);
    EXPECT_NE(a->GetComponentByName("Linker"), nullptr);
    // A name that was never registered gives null.
    EXPECT_EQ(a->AddComponent("NoSuchType"), nullptr);
}
