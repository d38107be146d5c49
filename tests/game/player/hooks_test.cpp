/*
 * Counts how often an animator hook fires a particle effect, by running a one-state controller in
 * a HeroineWorld. The hook's fields come from each case, and the effect reaches the scene through
 * an EffectManager and an EffectPool. A shot is recognised by the position of the pooled copy, so
 * the emitter has to move before every frame.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim_assets.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/template_library.hpp"
#include "game/effects/effect_manager.hpp"
#include "game/effects/effect_pool.hpp"
#include "heroine_fixture.hpp"

using namespace player_test;

namespace {

const char* kSpark = R"({"entities": [{"id": 1, "name": "Spark", "components": [{"type": "ParticleSystem"}]}]})";

// One looping one-second state carrying the hook under test.
std::string SparkController(const std::string& _fields) {
    // The fields are pasted in unchanged, so the argument must be a complete JSON object.
    return R"({"states": [{"name": "Burst", "hooks": [{"type": "GenerateParticlesAnimation", "fields": )" + _fields + "}]}]}";
}

}  // namespace

TEST(HeroineHooks, GenerateParticlesFiresOnEntryOrPerRepetition) {
    struct Case {
        const char* name;
        const char* fields;
        float speed;
        int frames;
        // For two shots per cycle, 125 frames are a little over 2 s, or two full one-second
        // cycles: 2 * 2 = 4. At speed 0 each of the 10 frames counts.
        int shots;
    } const cases[] = {
        {"on entry only", R"({"m_EffectName": ["Spark"], "m_OnEnter": true, "m_OnUpdate": false})", 1.f, 120, 1},
        {"twice per cycle for two cycles", R"({"m_EffectName": ["Spark"], "m_OnEnter": false, "m_OnUpdate": true, "m_Times": 2})", 1.f, 125, 4},
        {"time standing still fires every update", R"({"m_EffectName": ["Spark"], "m_OnEnter": false, "m_OnUpdate": true})", 0.f, 10, 10},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroineWorld w;
        w.engine().CreateEntity("pool")->AddComponent<ozla::EffectPool>();
        w.engine().templates().AddFromText("templates/spark.json", kSpark);
        w.engine().CreateEntity("effects")->AddComponent<ozla::EffectManager>()->m_EffectsDictionary["Spark"] =
            engine::TemplateRef{"templates/spark.json"};
        // The counter gives each case a controller name of its own.
        const std::string path = "animators/sparks" + std::to_string(n++) + ".json";
        engine::AnimAssets::AddControllerFromText(path, SparkController(c.fields));
        engine::Entity* emitter = w.engine().CreateEntity("emitter");
        auto* animator = emitter->AddComponent<engine::Animator>();
        animator->SetController(engine::AnimatorControllerRef{path});
        animator->m_Speed = c.speed;

        // The emitter moves one unit per frame, so the one pooled copy shows whether it was fired this frame.
        int shots = 0;
        // Starts at 1 so that a copy resting at x = 0 is never taken for a shot.
        for (int f = 1; f <= c.frames; ++f) {
            emitter->transform().SetPosition(glm::vec3(static_cast<float>(f), 0.f, 0.f));
            w.Frames(1);
            engine::Entity* copy = ozla::EffectPool::sharedInstance ? ozla::EffectPool::sharedInstance->m_Pool["Spark"].get() : nullptr;
            // Exact comparison works because small whole numbers are exact in a float. A copy left
            // from an earlier shot has a smaller x and is not counted again.
            if (copy && copy->transform().position().x == static_cast<float>(f)) ++shots;
        }
        EXPECT_EQ(shots, c.shots);
    }
}
