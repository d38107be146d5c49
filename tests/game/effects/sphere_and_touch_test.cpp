/*
 * Checks effects that live on after one use: an ability sphere that rises, waits and flies to a
 * target, and particles that follow a finger. The sphere tests set static level values, switch a
 * copy on and compare its position at chosen frames of 1/60 s. One copy comes from the effect pool
 * and returns to it, the other is made under a stage entity and stays there. The finger test
 * injects touches and compares the particles with the camera's own screen-to-world result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/effects/touch_particles.hpp"
#include "game/game_types.hpp"
#include "game/level/abilities_sphere.hpp"
#include "game/progress/level_properties.hpp"
#include "support/temp_dir.hpp"

namespace ozla {
// Declared by hand, so the signatures must match the definitions in ozla or the link fails.
void RegisterEffectTypes();
void RegisterLevelTypes();
}  // namespace ozla

using namespace engine;
using namespace ozla;

namespace {

// The root is inactive, so nothing moves until a test switches the copy on. The whole run takes
// 0.5 + 0.25 + 0.5 = 1.25 s, or 75 frames.
const char* kSphere = R"({"entities": [{"id": 1, "name": "LosePower", "active": false, "components": [
  {"type": "ParticleSystem", "fields": {"m_PlayOnAwake": false, "m_RateOverTime": 20}},
  {"type": "AbilitiesSphere", "fields": {"m_PossiblePowersSprites": [{"sprite": "sprites/jump.png"}, {"sprite": "sprites/climb.png"}],
    "m_ParticleSystemRenderer": {"component": [1, "ParticleSystem"]},
    "GoUpDistance": 1, "GoUpTime": 0.5, "WaitTime": 0.25, "GoToPointTime": 0.5}}]}]})";

class PooledPropsTest : public ::testing::Test {
protected:
    // The templates name render, level and effect types, so these are registered before any
    // template text is read. The pool is created here because CreateObject and the check on the
    // parent depend on it.
    void SetUp() override {
        RegisterRenderTypes();
        RegisterAllTypes();
        RegisterLevelTypes();
        RegisterEffectTypes();
        m_engine = std::make_unique<Engine>(EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
        m_engine->CreateEntity("Pool")->AddComponent<EffectPool>();
    }
    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace

TEST_F(PooledPropsTest, AbilitySphereRisesWaitsFliesToTheTargetAndGoesBack) {
    const Entity* tpl = m_engine->templates().AddFromText("templates/fx/lose_power.json", kSphere);
    // Both values are set before the sphere wakes. Index 1 picks the second sprite of the list,
    // the climb icon.
    LevelProperties::lostPowerIndex = 1;
    LevelProperties::sharedPointToGo = glm::vec3(4.f, 0.f, 0.f);
    Entity* sphere = EffectPool::CreateObject(tpl, glm::vec3(0.f), glm::quat(1, 0, 0, 0), false);
    ASSERT_NE(sphere, nullptr);
    EXPECT_FALSE(sphere->activeSelf());
    sphere->SetActive(true);
    auto* ps = sphere->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->m_Material.GetTexture("_MainTex"), "sprites/climb.png");

    m_engine->RunFrames(30);  // 0.5 s up
    EXPECT_NEAR(sphere->transform().position().y, 1.f, 1e-4f);
    // Frame 44 is 0.733 s, still inside the wait that ends at 0.75 s.
    m_engine->RunFrames(14);  // waiting
    EXPECT_NEAR(sphere->transform().position().y, 1.f, 1e-4f);
    EXPECT_NEAR(sphere->transform().position().x, 0.f, 1e-4f);
    // Frame 60 is 0.25 s into the 0.5 s flight, so x should be near 2. At an even speed the sphere
    // covers 4 units in 30 frames, about 0.13 a frame, so the tolerance allows for roughly one
    // frame of shift.
    m_engine->RunFrames(16);  // half-way to the target, 1 s in
    EXPECT_NEAR(sphere->transform().position().x, 2.f, 0.15f);
    // Frame 80 is 1.333 s, past the end at 1.25 s.
    m_engine->RunFrames(20);
    EXPECT_FALSE(sphere->activeSelf());
    EXPECT_NEAR(sphere->transform().position().x, 4.f, 1e-4f);
    EXPECT_EQ(sphere->transform().parent(), &EffectPool::sharedInstance->transform());
}

// A stage may make its sphere itself (a copy under a spawner of its own): its icon is an atlas region, shown on
// the sphere's child sprite and kept off the particles, and at the end it stays in the stage, switched off,
// instead of joining the pool that outlives the stage.
TEST_F(PooledPropsTest, AStageMadeSphereShowsItsAtlasIconAndStaysInItsScene) {
    const Entity* tpl = m_engine->templates().AddFromText("templates/fx/stage_sphere.json", R"({"entities": [
      {"id": 1, "name": "Sphere", "components": [
        {"type": "AbilitiesSphere", "fields": {"m_PossiblePowersSprites": [{"sprite": "sprites/ui.json#icon_jump"},
          {"sprite": "sprites/ui.json#icon_climb"}], "GoUpDistance": 1, "GoUpTime": 0.25, "WaitTime": 0.1, "GoToPointTime": 0.25}}]},
      {"id": 2, "parent": 1, "name": "Icon", "components": [{"type": "SpriteRenderer"}]},
      {"id": 3, "parent": 1, "name": "Trail", "components": [{"type": "ParticleSystem", "fields": {"m_PlayOnAwake": false}}]}]})");
    LevelProperties::lostPowerIndex = 1;
    LevelProperties::sharedPointToGo = glm::vec3(3.f, 2.f, 0.f);
    Entity* spawner = m_engine->CreateEntity("Lost ability");
    // Instantiates directly instead of through the pool, so the parent is the spawner from the
    // start.
    Entity* sphere = m_engine->Instantiate(*tpl, &spawner->transform(), false);
    sphere->SetActive(true);  // as the stage's spawner does
    Entity* icon = &sphere->transform().GetChild(0).entity();
    EXPECT_EQ(icon->GetComponent<SpriteRenderer>()->sprite().ToString(), "sprites/ui.json#icon_climb");
    // Child 1 is the trail, following the order in the template. Its m_PlayOnAwake is false, so it
    // plays only because the sphere started it.
    auto* trail = sphere->transform().GetChild(1).entity().GetComponent<ParticleSystem>();
    EXPECT_EQ(trail->m_Material.GetTexture("_MainTex"), "");
    EXPECT_TRUE(trail->isPlaying());

    // The run takes 0.25 + 0.1 + 0.25 = 0.6 s, or 36 frames; 60 leave room to spare.
    m_engine->RunFrames(60);
    EXPECT_FALSE(sphere->activeSelf());
    EXPECT_NEAR(sphere->transform().position().x, 3.f, 1e-4f);
    EXPECT_EQ(sphere->transform().parent(), &spawner->transform());
}

TEST_F(PooledPropsTest, FingerParticlesFollowTheTouchAndStopOnlyWhenItEnds) {
    auto* input = m_engine->AddSystem(std::make_unique<InputSystem>(InputSettings{.useDevices = false}));
    Entity* cam = m_engine->CreateEntity("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.f, 0.f, -10.f});
    auto* camera = cam->AddComponent<Camera>();
    Entity* holder = m_engine->CreateEntity("Finger");
    auto* ps = m_engine->CreateEntity("Sparks")->AddComponent<ParticleSystem>();
    // The holder stays off while the component is added, so m_ParticleSystem is filled in before
    // the component wakes.
    holder->SetActive(false);
    auto* touch = holder->AddComponent<TouchParticles>();
    touch->m_ParticleSystem = {ps};
    holder->SetActive(true);
    // Stops whatever began on its own, so that emission seen later comes from the touches.
    ps->Stop();
    m_engine->RunFrames(1);
    EXPECT_FALSE(ps->isEmitting());

    struct Step {
        TouchAction action;
        glm::vec2 at;
        bool playing;
    };
    // The steps share one finger and run in order. Cancel leaves the particles emitting, and only
    // Up stops them.
    for (const Step s : {Step{TouchAction::Down, {300.f, 200.f}, true}, Step{TouchAction::Move, {900.f, 700.f}, true},
                         Step{TouchAction::Cancel, {900.f, 700.f}, true}, Step{TouchAction::Down, {100.f, 100.f}, true},
                         Step{TouchAction::Up, {100.f, 100.f}, false}}) {
        input->InjectTouch(0, s.action, s.at);
        m_engine->RunFrames(1);
        const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(s.at, 0.f));
        EXPECT_NEAR(touch->l_Pos.x, world.x, 1e-4f);
        EXPECT_NEAR(touch->l_Pos.y, world.y, 1e-4f);
        // The depth is fixed at -1 whatever the camera conversion gives for z, so only x and y are
        // compared with it.
        EXPECT_FLOAT_EQ(touch->l_Pos.z, -1.f);
        EXPECT_EQ(ps->transform().position(), touch->l_Pos);
        EXPECT_EQ(ps->isEmitting(), s.playing) << "after action " << static_cast<int>(s.action);
    }
    // Once switched off, even a new finger going down must not start the emission again.
    touch->IsActive(false);
    input->InjectTouch(1, TouchAction::Down, {50.f, 50.f});
    m_engine->RunFrames(1);
    EXPECT_FALSE(ps->isEmitting());
}
