/*
 * Checks how the heroine enters a stage and comes back after a death: two intro movements, the
 * fade of Vanish, and the ball that returns her to her start. Each test builds its own
 * HeroineWorld, prepares the ground before Spawn, then advances frames by hand, so an expected
 * distance is a speed times the frames times kStep. StartIntro is used on both paths: with no ball
 * out it plays the bound intro, and with one out it hides her until the ball arrives.
 */
#include <gtest/gtest.h>

#include "engine/core/callback_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/template_library.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/player/death_movement.hpp"
#include "game/player/player.hpp"
#include "game/progress/logic_game.hpp"
#include "heroine_fixture.hpp"

using namespace player_test;
using ozla::Player;

namespace {

// The trail is a child entity of its own, which m_Particles reaches through entity id 2. That
// separation lets it move under the pool when the ball is switched off.
const char* kBall = R"({"entities": [
  {"id": 1, "name": "DeathBall", "components": [{"type": "DeathMovement", "fields": {"m_Particles": {"component": [2, "ParticleSystem"]}}}]},
  {"id": 2, "name": "Trail", "parent": 1, "components": [{"type": "ParticleSystem", "fields": {"m_PlayOnAwake": false}}]}
]})";

void Bind(engine::CallbackList& _list, Player* _p, const char* _op) {
    _list.AddPersistent(engine::PersistentCall{engine::Ref<engine::Object>(_p), _op, {}, false});
}

}  // namespace

TEST(HeroineIntro, IntrosEndExactlyAtTheStartPosition) {
    // Both cases are measured before x = 0 is reached. At 2 units/s, 30 frames of WalkIntro cover
    // 1 unit, from -2 to -1, and JumpIntro at 1.6 units/s covers 0.8, to -1.2.
    struct Case {
        const char* op;
        float speed;  // along x, units per second
    } const cases[] = {{"WalkIntro", kRunSpeed}, {"JumpIntro", kRunSpeed * 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        HeroineWorld w;
        w.Ground(-5.f, 20.f);
        engine::Entity* point = w.engine().CreateEntity("intro point");
        point->transform().SetPosition(glm::vec3(-2.f, 0.f, 0.f));
        Player* p = w.Spawn({0.f, 0.f});
        // The intro point has to be set before StartIntro, which moves her there at once: x is
        // checked as -2 with no frame in between.
        p->m_IntroProperties.m_IntroPoint = point;
        Bind(p->m_IntroEvent, p, c.op);
        int ended = 0;
        p->m_IntroProperties.m_OnEndIntroEvent.AddListener([&] { ++ended; });
        w.Frames(1);
        p->StartIntro();
        EXPECT_TRUE(p->isDying()) << "no death during an intro";
        p->Die();
        EXPECT_EQ(w.Deaths(), 0) << "a trap or the fall limit during the intro does nothing";
        EXPECT_NEAR(w.position().x, -2.f, 1e-4f);
        w.Frames(12 + 30);  // the 0.2 s wait, then half a second of the intro
        EXPECT_NEAR(w.position().x, -2.f + c.speed * 30 * kStep, 0.05f);
        ASSERT_GT(w.FramesUntil([&] { return ended > 0; }, 200), 0);
        EXPECT_EQ(w.position(), glm::vec2(0.f, 0.f)) << "snapped to m_InitPosition";
        EXPECT_FALSE(p->isDying());
        EXPECT_TRUE(p->m_PlayerPrivateProperties.m_ControlBlocked) << "ending an intro does not unblock control";
        EXPECT_EQ(ended, 1);
    }
}

TEST(HeroineIntro, VanishFadesMostOfTheWayEarly) {
    HeroineWorld w;
    w.Ground(-5.f, 20.f);
    Player* p = w.Spawn({0.f, 0.f});
    w.Frames(1);
    auto* sprite = p->GetComponent<engine::SpriteRenderer>();
    p->Vanish(1.f);
    w.Frames(30);
    EXPECT_LT(sprite->color().a, 0.5f);
    EXPECT_GT(sprite->color().a, 0.f);
    // 30 and 31 frames make 61, one more than the 60 of the one-second fade, so alpha must have
    // ended at exactly zero.
    w.Frames(31);
    EXPECT_EQ(sprite->color().a, 0.f);
}

TEST(HeroineDeath, TheBallRisesFromTheViewEdgeAndGivesHerBack) {
    HeroineWorld w;
    engine::Entity* poolEntity = w.engine().CreateEntity("pool");
    poolEntity->AddComponent<ozla::EffectPool>();
    w.engine().templates().AddFromText("templates/death_ball.json", kBall);
    w.Ground(-5.f, 20.f);
    // Centre -8.5 and height 1 put the top at y = -8, where she is placed below, so she rests
    // there instead of falling on.
    w.Box("pit floor", {10.f, -8.5f}, {4.f, 1.f});
    Player* p = w.Spawn({0.f, 0.f});
    p->m_DeathMovementPrefab = engine::TemplateRef{"templates/death_ball.json"};
    w.Frames(5);
    // She falls far below the view (its lower edge is 5 units down without a camera).
    p->transform().SetPosition(glm::vec3(10.f, -8.f, 0.f));
    w.Frames(5);

    p->FakeDie();
    // The plain pointer is kept because the registration is cleared at the end, while the ball is
    // only switched off and can still be read.
    ozla::DeathMovement* ball = ozla::LogicGame::SharedInstance->m_DeathMovement.get();
    ASSERT_NE(ball, nullptr) << "the active ball is registered";
    EXPECT_FLOAT_EQ(ball->transform().position().y, -5.f) << "it starts at the lower edge of the view";
    EXPECT_TRUE(ball->m_Particles->entity().activeInHierarchy());

    // The reloaded stage would now hide her at her start until the ball arrives.
    p->StartIntro();
    EXPECT_FALSE(p->entity().activeSelf());
    w.Frames(60);
    EXPECT_NEAR(ball->transform().position().y, -4.f, 0.05f) << "risen m_FirstTranslationDistance in m_TimeUp";

    ASSERT_GT(w.FramesUntil([&] { return p->entity().activeSelf(); }, 200), 0);
    EXPECT_FALSE(p->isDying());
    EXPECT_EQ(w.position(), glm::vec2(0.f, 0.f));
    EXPECT_FALSE(ball->entity().activeSelf()) << "the ball went back to the pool";
    EXPECT_FALSE(ozla::LogicGame::SharedInstance->m_DeathMovement);
    EXPECT_EQ(&ball->m_Particles->entity().transform().parent()->entity(), poolEntity) << "the trail outlives the ball under the pool";
}
