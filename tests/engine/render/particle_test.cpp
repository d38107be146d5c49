/*
 * Checks what a particle system emits, keeps and colours by stepping an engine a fixed number of
 * frames and then reading the component's state. The simulation tests build a headless lockstep
 * engine with LogicEngine, attach systems with AddSystem and advance with RunFrames, where 60
 * frames make one second, so each expected count follows from rate, lifetime and frames run. One
 * test draws through RenderFixture and reads pixels instead. The scene-data test needs no engine:
 * it fills a bare component from JSON through its registered fields.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_types.hpp"
#include "render_fixture.hpp"

using namespace render_test;
using engine::ParticleSystem;

namespace {

// The engine's data folder lies inside `_dir`, so the caller declares the TempDir first: locals
// are destroyed in reverse order and the folder then outlives the engine.
std::unique_ptr<engine::Engine> LogicEngine(const ozla_test::TempDir& _dir) {
    engine::EngineConfig cfg;
    cfg.assetPath = _dir.path();
    cfg.dataPath = _dir.File("data");
    cfg.lockstep = true;
    cfg.headless = true;
    auto e = std::make_unique<engine::Engine>(cfg);
    engine::RegisterRenderTypes();
    return e;
}

// The returned pointer is borrowed from the entity and is good only while the engine and that
// entity live.
ParticleSystem* AddSystem(engine::Engine& _e, const std::string& _name, engine::Transform* _parent = nullptr) {
    engine::Entity* ent = _e.CreateEntity(_name);
    if (_parent) ent->transform().SetParent(_parent, false);
    return ent->AddComponent<ParticleSystem>();
}

// A spray that uses every random input, so any drift between runs shows in the trace.
std::vector<float> RunSpray(std::uint32_t _seed) {
    ozla_test::TempDir dir;
    auto e = LogicEngine(dir);
    ParticleSystem* ps = AddSystem(*e, "spray");
    ps->m_RandomSeed = _seed;
    ps->m_RateOverTime = 40.f;
    ps->m_StartLifetime = {0.2f, 0.6f, true};
    ps->m_StartSpeed = {1.f, 3.f, true};
    ps->m_StartSize = {0.1f, 0.3f, true};
    ps->m_GravityModifier = 0.5f;
    ps->m_Shape = engine::ParticleShape::Circle;
    // Two cycles of 15 particles, at 0.25 s and again 0.1 s later, both well inside the 1.5 s that
    // the loop below runs.
    ps->m_Bursts = {{0.25f, 15, 2, 0.1f}};
    std::vector<float> trace;
    // 90 frames are 1.5 s, longer than the longest lifetime of 0.6 s, so the trace covers deaths
    // as well as births.
    for (int f = 0; f < 90; ++f) {
        e->RunFrames(1);
        float sum = 0.f;
        // Weighting x by 3 keeps swapped axes from cancelling out: a particle at (1, 2) adds 5,
        // one at (2, 1) adds 7.
        for (const auto& p : ps->particles()) sum += p.position.x * 3.f + p.position.y + p.size;
        trace.push_back(float(ps->particleCount()));
        trace.push_back(sum);
    }
    return trace;
}

}  // namespace

TEST(ParticleSystemLogic, LockstepRunsRepeatExactlyAndSeedsDiffer) {
    // Each call builds its own engine, so equal traces mean that nothing carries over between
    // runs. The floats are compared exactly, with no tolerance.
    const auto a = RunSpray(7);
    const auto b = RunSpray(7);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunSpray(8));
}

TEST(ParticleSystemLogic, BurstEmitsThenDiesAndTheSystemStopsBeingAlive) {
    ozla_test::TempDir dir;
    auto e = LogicEngine(dir);
    ParticleSystem* ps = AddSystem(*e, "puff");
    ps->m_PlayOnAwake = false;
    ps->m_Looping = false;
    ps->m_Duration = 0.5f;
    ps->m_RateOverTime = 0.f;
    ps->m_StartLifetime = {0.3f, 0.3f, false};
    // One burst of 12 at time zero; with the rate at 0 it is the only source of particles.
    ps->m_Bursts = {{0.f, 12, 1, 0.f}};
    e->RunFrames(2);
    EXPECT_FALSE(ps->IsAlive(true));
    EXPECT_EQ(ps->particleCount(), 0u);

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // A burst at time 0 has to fire within the first frame after Play, not one frame later.
    e->RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 12u);
    e->RunFrames(15);  // 0.25 s later: still alive
    EXPECT_EQ(ps->particleCount(), 12u);
    // 21 frames since Play are 0.35 s: past the lifetime, yet short of the 0.5 s duration.
    e->RunFrames(5);  // past the 0.3 s lifetime
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_TRUE(ps->IsAlive(true)) << "still emitting until its 0.5 s duration ends";
    // 33 frames since Play are 0.55 s, so a system that does not loop has finished by itself,
    // without a Stop call.
    e->RunFrames(12);
    EXPECT_FALSE(ps->IsAlive(true));
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystemLogic, RateStopAndClearWithChildSystems) {
    ozla_test::TempDir dir;
    auto e = LogicEngine(dir);
    ParticleSystem* parent = AddSystem(*e, "dust");
    ParticleSystem* child = AddSystem(*e, "sparks", &parent->transform());
    for (ParticleSystem* p : {parent, child}) {
        p->m_PlayOnAwake = false;
        p->m_RateOverTime = 30.f;
        // No particle reaches 10 s in this test, so a count equals the number emitted since the
        // last clear.
        p->m_StartLifetime = {10.f, 10.f, false};
    }
    parent->Play();  // with children
    EXPECT_TRUE(child->isPlaying());
    e->RunFrames(60);
    EXPECT_NEAR(float(parent->particleCount()), 30.f, 1.f) << "30 per second for one second";
    EXPECT_NEAR(float(child->particleCount()), 30.f, 1.f);

    parent->Stop();  // stop emitting: particles live on
    e->RunFrames(10);
    EXPECT_FALSE(child->isEmitting());
    // 29 is the 30 expected above less its tolerance of one: stopping must not remove particles.
    EXPECT_GE(child->particleCount(), 29u);
    EXPECT_TRUE(parent->IsAlive(true));
    // The argument false limits the call to the parent, which is why the two IsAlive checks below
    // differ.
    parent->Clear(false);
    EXPECT_TRUE(parent->IsAlive(true)) << "the child still has particles";
    EXPECT_FALSE(parent->IsAlive(false));
    parent->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive(true));

    // Switching an effect off clears it; switching it on replays it when it plays on awake.
    parent->m_PlayOnAwake = true;
    // The flag has to be set before this toggle, because it decides whether switching on starts
    // playback.
    parent->entity().SetActive(false);
    parent->entity().SetActive(true);
    EXPECT_TRUE(parent->isPlaying());
    // Half a second at 30 per second gives 15; particles surviving from before would push the
    // count higher.
    e->RunFrames(30);
    EXPECT_NEAR(float(parent->particleCount()), 15.f, 1.f);
}

TEST(ParticleSystemLogic, ColourOverLifetimeAndWorldSpace) {
    ozla_test::TempDir dir;
    auto e = LogicEngine(dir);
    ParticleSystem* ps = AddSystem(*e, "fade");
    ps->m_RateOverTime = 0.f;
    ps->m_StartSpeed = {0.f, 0.f, false};
    ps->m_StartLifetime = {1.f, 1.f, false};
    ps->m_Shape = engine::ParticleShape::None;
    ps->m_SimulationSpace = engine::SimulationSpace::World;
    ps->m_ColorOverLifetimeEnabled = true;
    ps->m_ColorOverLifetime.alphaKeys = {{0.f, 1.f}, {1.f, 0.f}};
    ps->transform().SetPosition({3.f, 0.f, 0.f});
    ps->Emit(1);
    ps->transform().SetPosition({-3.f, 0.f, 0.f});  // world-space particles stay where they were born
    // Half of the 1 s lifetime, so alpha falls from 1 to 0.5. The tolerance of 0.02 allows one
    // frame of difference, which is 1/60 or about 0.017.
    e->RunFrames(30);
    ASSERT_EQ(ps->particleCount(), 1u);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 3.f, 1e-4f);
    EXPECT_NEAR(ps->ParticleColor(p).a, 0.5f, 0.02f);
}

TEST_F(RenderFixture, ParticlesAreDrawnAroundTheirEmitter) {
    engine::Entity* ent = m_engine->CreateEntity("glow");
    ent->transform().SetPosition({2.f, 1.f, 0.f});
    auto* ps = ent->AddComponent<ParticleSystem>();
    ps->m_RateOverTime = 0.f;
    ps->m_StartSpeed = {0.f, 0.f, false};
    ps->m_StartSize = {1.f, 1.f, false};
    ps->m_Shape = engine::ParticleShape::None;
    // With no shape and no speed, all three particles sit on the emitter's position, where the
    // first pixel is read.
    ps->Emit(3);
    Frame();
    EXPECT_GT(PixelAtWorld({2.f, 1.f}).r, 200);
    EXPECT_LT(PixelAtWorld({-2.f, -1.f}).r, 20);
    EXPECT_EQ(m_render->stats().particles, 3);
}

TEST(ParticleSystemLogic, SceneDataReadsModulesAndRandomRanges) {
    engine::RegisterRenderTypes();
    const engine::ComponentType* t = engine::TypeRegistry::Get().Find("ParticleSystem");
    ASSERT_NE(t, nullptr);
    ParticleSystem ps;
    engine::ReadContext ctx;
    // Covers the spellings of a range: a pair gives a random range, a single number a fixed value,
    // and an object with min and max a colour range whose ends may be hex text or an array.
    const auto j = nlohmann::json::parse(R"({
        "m_StartLifetime": [0.5, 1.5], "m_StartSpeed": 2, "m_StartColor": {"min": "#ff0000", "max": [0, 0, 1, 1]},
        "m_Bursts": [{"time": 0.1, "count": 7, "cycles": 2, "interval": 0.05}],
        "m_Shape": "Circle", "m_SimulationSpace": "World",
        "m_ColorOverLifetime": {"alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]},
        "m_Material": {"textures": {"_MainTex": "textures/spark.png"}}})");
    for (const auto& [name, value] : j.items()) {
        // The assertion stops the test before a null field would be dereferenced; the streamed
        // name tells which key was at fault.
        const engine::FieldInfo* f = t->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(f->read(value, &ps, ctx)) << name;
    }
    EXPECT_EQ(ctx.errors, 0);
    EXPECT_TRUE(ps.m_StartLifetime.random);
    EXPECT_FLOAT_EQ(ps.m_StartLifetime.max, 1.5f);
    EXPECT_FALSE(ps.m_StartSpeed.random);
    EXPECT_FLOAT_EQ(ps.m_StartSpeed.min, 2.f);
    EXPECT_TRUE(ps.m_StartColor.random);
    EXPECT_EQ(ps.m_StartColor.max, engine::Color(0, 0, 1, 1));
    ASSERT_EQ(ps.m_Bursts.size(), 1u);
    EXPECT_EQ(ps.m_Bursts[0].count, 7);
    EXPECT_EQ(ps.m_Bursts[0].cycles, 2);
    EXPECT_EQ(ps.m_Shape, engine::ParticleShape::Circle);
    EXPECT_EQ(ps.m_SimulationSpace, engine::SimulationSpace::World);
    // A quarter of the way from alpha 1 to alpha 0 is 0.75.
    EXPECT_NEAR(ps.m_ColorOverLifetime.Evaluate(0.25f).a, 0.75f, 1e-5f);
    EXPECT_EQ(ps.m_Material.shader(), "shaders/particle") << "a material without a shader keeps the particle shader";
    EXPECT_EQ(ps.m_Material.GetTexture("_MainTex"), "textures/spark.png");
    // Write and read back: the random range survives.
    engine::WriteContext w;
    ParticleSystem copy;
    // Goes through a second component, so the values checked can only come from the written JSON.
    ASSERT_TRUE(t->FindField("m_StartLifetime")->read(t->FindField("m_StartLifetime")->write(&ps, w), &copy, ctx));
    EXPECT_TRUE(copy.m_StartLifetime.random);
    EXPECT_FLOAT_EQ(copy.m_StartLifetime.min, 0.5f);
}
