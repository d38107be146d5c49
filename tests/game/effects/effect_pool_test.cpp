/*
 * Checks that effects are shared through a pool that keeps one copy per template, filed under the
 * name of the template's entity. EffectManager maps a key to a template and asks EffectPool for
 * the copy: ShotEffect places and plays it, while GetEffect hands it over unplayed. A copy is
 * given back by switching it off and keeping it for the next request, either at once or after its
 * particles have died. Both classes are reached through static sharedInstance pointers, so the
 * fixture first loads a scene that contains them; the last test runs without one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_types.hpp"
#include "game/effects/effect_manager.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/game_types.hpp"
#include "support/temp_dir.hpp"

namespace ozla {
void RegisterEffectTypes();
}

using namespace engine;
using namespace ozla;

namespace {

// "Jump": one burst of short-lived particles. "Run": a looping stream.
const char* kJump = R"({"entities": [{"id": 1, "name": "Jump", "rotation": [0, 0, 90], "components": [{"type": "ParticleSystem",
  "fields": {"m_Looping": false, "m_Duration": 0.1, "m_PlayOnAwake": false, "m_RateOverTime": 0, "m_StartLifetime": 0.25,
             "m_StartSpeed": 1, "m_Bursts": [{"time": 0, "count": 5}]}}]}]})";
// At 60 particles a second and 0.25 s of life, about 15 are in flight once the stream is steady.
// It does not play on awake, so a test can tell a copy that was taken from one that was played.
const char* kRun = R"({"entities": [{"id": 1, "name": "Run", "components": [{"type": "ParticleSystem",
  "fields": {"m_Looping": true, "m_PlayOnAwake": false, "m_RateOverTime": 60, "m_StartLifetime": 0.25, "m_StartSpeed": 1}}]}]})";
// Has its own entity name, RunBlue, so the pool treats it as a different effect even when the
// manager files it under the key Run.
const char* kRunOther = R"({"entities": [{"id": 1, "name": "RunBlue", "components": [{"type": "ParticleSystem",
  "fields": {"m_Looping": true, "m_PlayOnAwake": false, "m_RateOverTime": 30}}]}]})";

// The template paths must match those given to AddFromText in SetUp, since the templates come from
// there and not from disk.
const char* kBoot = R"({"entities": [
  {"id": 1, "name": "Managers", "components": [
    {"type": "EffectPool"},
    {"type": "EffectManager", "fields": {"m_Effects": [
      {"Key": "Jump", "Value": {"template": "templates/fx/jump.json"}},
      {"Key": "Run", "Value": {"template": "templates/fx/run.json"}}]}}]}]})";

// Runs a piece of test code inside a frame, where the game's own scene loads happen.
class InFrame : public Behaviour {
public:
    std::function<void()> m_Do;
    void Update() override {
        // m_Do is emptied before the call, so the function runs once and may set m_Do again for a
        // later frame.
        if (m_Do) std::exchange(m_Do, nullptr)();
    }
};

class EffectPoolTest : public ::testing::Test {
protected:
    // The types are registered before the template and scene texts that name them are read.
    void SetUp() override {
        RegisterRenderTypes();
        RegisterAllTypes();
        RegisterEffectTypes();
        m_engine = std::make_unique<Engine>(EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
        m_engine->templates().AddFromText("templates/fx/jump.json", kJump);
        m_engine->templates().AddFromText("templates/fx/run.json", kRun);
        m_engine->templates().AddFromText("templates/fx/run_blue.json", kRunOther);
        m_engine->scenes().LoadSceneFromText("Boot", kBoot, LoadSceneMode::Single);
        // Both pointers must be set as soon as the load returns, as no frame has run yet. A fatal
        // failure here makes the test body be skipped.
        ASSERT_NE(EffectPool::sharedInstance, nullptr);
        ASSERT_NE(EffectManager::sharedInstance, nullptr);
    }
    void TearDown() override { m_engine.reset(); }

    Engine& E() { return *m_engine; }
    Transform* PoolTransform() { return &EffectPool::sharedInstance->transform(); }
    // Counts inactive entities as well, so a copy resting in the pool is included. The templates
    // themselves are not.
    int CopiesNamed(const std::string& _name) {
        int n = 0;
        E().ForEachEntity([&](Entity& _e) { n += _e.name() == _name; }, true);
        return n;
    }
    const Entity* Template(const char* _path) { return E().templates().Get(_path); }

    // Declared before the engine so that both directories outlive it.
    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace

TEST_F(EffectPoolTest, SecondShotMovesAndReplaysTheOneCopyThenItGoesBackOneFrameAfterDying) {
    ParticleSystem* first = EffectManager::sharedInstance->ShotEffect("Jump", {1.f, 0.f, 0.f});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->transform().eulerAngles().z, 90.f);  // the template's own rotation
    // 5 frames are about 0.083 s, well inside the 0.25 s lifetime, so the second shot finds the
    // copy still busy.
    E().RunFrames(5);
    ParticleSystem* second = EffectManager::sharedInstance->ShotEffect("Jump", {5.f, 2.f, 0.f});
    EXPECT_EQ(second, first);
    EXPECT_EQ(CopiesNamed("Jump"), 1);
    EXPECT_EQ(second->transform().position(), glm::vec3(5.f, 2.f, 0.f));
    EXPECT_FLOAT_EQ(second->time(), 0.f);  // started over
    EXPECT_EQ(second->transform().parent(), PoolTransform());

    Ref<ParticleSystem> ps(second);
    int frames = 0;
    // The particles live 0.25 s, about 15 frames. The cap of 200 turns a copy that does not die
    // into a failed assert instead of an endless loop.
    while (ps->IsAlive(true) && frames < 200) {
        E().RunFrames(1);
        ++frames;
    }
    ASSERT_LT(frames, 200);
    EXPECT_TRUE(ps->entity().activeSelf());  // seen dead this frame ...
    E().RunFrames(1);
    EXPECT_FALSE(ps->entity().activeSelf());  // ... given back on the next
    EXPECT_EQ(ps->transform().parent(), PoolTransform());
    EXPECT_EQ(CopiesNamed("Jump"), 1);
}

TEST_F(EffectPoolTest, StopSystemGivesBackAtOnceOrWhenTheLastParticleDies) {
    // The copy given back in the first round is taken again in the second, so the checks at the
    // top also show that reuse hands it out active and silent.
    for (const bool immediate : {true, false}) {
        ParticleSystem* run = EffectManager::sharedInstance->GetEffect("Run");
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->entity().activeSelf());
        EXPECT_FALSE(run->isPlaying());  // taken, not played
        run->Play();
        E().RunFrames(10);
        ASSERT_GT(run->particleCount(), 0u);
        EffectManager::StopSystem(run, immediate);
        // Emission ends in both forms; the immediate one also switches the entity off within the
        // call.
        EXPECT_FALSE(run->isEmitting());
        EXPECT_EQ(run->entity().activeSelf(), !immediate) << "immediate " << immediate;
        if (!immediate) {
            // 5 frames make 0.083 s and 20 more bring it to 0.417 s, so the two checks fall on
            // either side of the last particle's death at 0.25 s.
            E().RunFrames(5);
            EXPECT_TRUE(run->entity().activeSelf());  // particles still in flight
            E().RunFrames(20);                        // lifetime 0.25 s + the frame after
            EXPECT_FALSE(run->entity().activeSelf());
        }
        EXPECT_EQ(CopiesNamed("Run"), 1);
    }
}

TEST_F(EffectPoolTest, OnlyASingleSceneLoadSwitchesCopiesOff) {
    // The shot hangs under the persistent pool; the continuous effect was made at the top of the scene.
    Ref<Entity> shot(&EffectManager::sharedInstance->ShotEffect("Jump", {0.f, 0.f, 0.f})->entity());
    // Held as Refs because the single load further down destroys one of the two, and a Ref reads
    // as empty once its entity is gone.
    Ref<Entity> run(&EffectManager::sharedInstance->GetEffect("Run")->entity());
    // An additive load leaves the current scene in place, so both copies stay on.
    E().scenes().LoadSceneFromText("Hud", R"({"entities": []})", LoadSceneMode::Additive);
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_TRUE(run->activeSelf());
    E().scenes().LoadSceneFromText("Mapa", R"({"entities": []})", LoadSceneMode::Single);
    // The shot outlives the load because its parent, the pool, persists; it is only switched off.
    ASSERT_TRUE(shot);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_FALSE(run);  // unloaded with its scene; its entry is dropped and the next request makes a new copy
    EXPECT_EQ(EffectPool::sharedInstance->m_Pool.count("Run"), 0u);
    ParticleSystem* again = EffectManager::sharedInstance->GetEffect("Run");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CopiesNamed("Run"), 1);
}

TEST_F(EffectPoolTest, GatheringBeforeAnUnloadSavesCopiesParentedIntoTheStage) {
    // Runs the same unload with and without gathering. A gathered copy moves under the pool and so
    // leaves the stage; otherwise it dies with its parent there.
    for (const bool gather : {true, false}) {
        Scene* stage = E().scenes().LoadSceneFromText("Stage", R"({"entities": [{"id": 1, "name": "Holder"}]})", LoadSceneMode::Additive);
        Entity* holder = E().Find("Holder");
        ASSERT_NE(holder, nullptr);
        Entity* copy = EffectPool::CreateObject(Template("templates/fx/run.json"), &holder->transform(), true);
        ASSERT_NE(copy, nullptr);
        Ref<Entity> ref(copy);
        if (gather) EffectPool::GetAllObjectsAsChildren();
        E().scenes().UnloadSceneAsync(stage);
        // The unload is asynchronous, so frames must pass before the copy's fate is read.
        E().RunFrames(2);
        EXPECT_EQ(static_cast<bool>(ref), gather);
        Entity* next = EffectPool::CreateObject(Template("templates/fx/run.json"), false);
        // Without this check a null result would equal the emptied ref and look like reuse.
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next == ref.get(), gather) << "gather " << gather;
        EXPECT_EQ(CopiesNamed("Run"), 1);
        EffectPool::DestroyPoolObject(next);  // back under the pool for the next round
        EXPECT_EQ(next->transform().parent(), PoolTransform());
    }
}

TEST_F(EffectPoolTest, CreateFormsPlaceNewCopiesAndReuseTheOne) {
    // Set away from the origin so that local and world places differ: world (1, 1, 0) under this
    // parent is local (−9, 1, 0).
    Entity* anchor = E().CreateEntity("anchor");
    anchor->transform().SetPosition({10.f, 0.f, 0.f});
    const Entity* run = Template("templates/fx/run.json");
    const Entity* jump = Template("templates/fx/jump.json");

    // (template, position, rotation, parent, active): made under the parent at the world position.
    Entity* a = EffectPool::CreateObject(jump, glm::vec3(1.f, 1.f, 0.f), glm::quat(1, 0, 0, 0), &anchor->transform(), false);
    EXPECT_EQ(a->transform().parent(), &anchor->transform());
    EXPECT_EQ(a->transform().position(), glm::vec3(1.f, 1.f, 0.f));
    EXPECT_TRUE(a->activeSelf());  // as active as its template, whatever the flag
    // (template, parent, active) on the live copy: moved under the new parent keeping its world place.
    EXPECT_EQ(EffectPool::CreateObject(jump, PoolTransform(), false), a);
    EXPECT_EQ(a->transform().parent(), PoolTransform());
    EXPECT_EQ(a->transform().position(), glm::vec3(1.f, 1.f, 0.f));

    // (template, active): made at the top of the current scene; a reuse with false leaves it on.
    Entity* b = EffectPool::CreateObject(run, true);
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_EQ(EffectPool::CreateObject(run, false), b);
    EXPECT_TRUE(b->activeSelf());

    // Active by name and by template.
    EffectPool::Active(std::string("Run"), false);
    EXPECT_FALSE(b->activeSelf());
    EffectPool::Active(run, true);
    EXPECT_TRUE(b->activeSelf());
    EffectPool::Active(std::string("Nothing"), true);  // no entry: nothing happens
    const Entity* blue = Template("templates/fx/run_blue.json");
    EffectPool::Active(blue, false);  // no entry yet: made, then switched off
    EXPECT_EQ(CopiesNamed("RunBlue"), 1);
    // The pool's key is the name of the template's entity, not its path.
    EXPECT_FALSE(EffectPool::sharedInstance->m_Pool["RunBlue"]->activeSelf());
}

TEST_F(EffectPoolTest, LaterManagerMergesItsEffectsAndLeaves) {
    // Setting m_Do only stores the work; the load itself happens in an Update during the frames
    // run below.
    E().CreateEntity("driver")->AddComponent<InFrame>()->m_Do = [this] {
        E().scenes().LoadSceneFromText("Stage", R"({"entities": [{"id": 1, "name": "StageEffects", "components": [
          {"type": "EffectManager", "fields": {"m_Effects": [{"Key": "Run", "Value": {"template": "templates/fx/run_blue.json"}}]}}]}]})",
                                       LoadSceneMode::Additive);
    };
    E().RunFrames(2);
    // The later manager's whole entity is gone, not just its component.
    EXPECT_EQ(E().Find("StageEffects"), nullptr);
    // On an equal key the later manager's value replaces the earlier one, and the surviving
    // manager serves it from then on.
    EXPECT_EQ(EffectManager::sharedInstance->m_EffectsDictionary.at("Run").path, "templates/fx/run_blue.json");
    ParticleSystem* run = EffectManager::sharedInstance->GetEffect("Run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->entity().name(), "RunBlue");
    // A key that no manager has listed gives null rather than an empty effect.
    EXPECT_EQ(EffectManager::sharedInstance->GetEffect("Unknown"), nullptr);
}

TEST(EffectPoolAbsentTest, EveryOperationIsANoOpWithoutAPool) {
    RegisterRenderTypes();
    RegisterEffectTypes();
    ozla_test::TempDir assets, data;
    Engine e(EngineConfig{.assetPath = assets.path(), .dataPath = data.path(), .lockstep = true, .headless = true});
    const Entity* t = e.templates().AddFromText("templates/fx/run.json", kRun);
    // The pointer is static, so this holds only if the engines of earlier tests left it null when
    // they were destroyed.
    ASSERT_EQ(EffectPool::sharedInstance, nullptr);
    EXPECT_EQ(EffectPool::CreateObject(t, true), nullptr);
    EXPECT_EQ(EffectPool::CreateObject(TemplateRef{"templates/fx/run.json"}, nullptr, true), nullptr);
    EffectPool::Active(t, true);
    EffectPool::GetAllObjectsAsChildren();
    int n = 0;
    e.ForEachEntity([&](Entity&) { ++n; }, true);
    // A registered template is not counted among the engine's entities, so zero means that none of
    // the calls made a copy.
    EXPECT_EQ(n, 0);
}
