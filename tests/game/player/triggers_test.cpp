/*
 * Checks what happens when the heroine's triggers meet the level: platforms destroyed under her,
 * props that block or let her through, a slow-motion volume, and platforms that dissolve as she
 * touches them. The tests let her settle on the ground, tap once to start the run, and wait for a
 * condition within a frame limit. Where a trigger's m_Count is read, the state that goes with it
 * (grounded, speed or slide velocity) is checked too, since a contact that is never counted out
 * would leave that state stuck.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/level/ground_trigger.hpp"
#include "game/level/on_destroy_notifier.hpp"
#include "game/level/on_trigger_event.hpp"
#include "game/level/side_trigger.hpp"
#include "game/level/slow_mo_trigger.hpp"
#include "game/player/player.hpp"
#include "heroine_fixture.hpp"

using namespace player_test;
using ozla::Player;

TEST(HeroineTriggers, APlatformDestroyedUnderHerIsCountedOut) {
    HeroineWorld w;
    engine::Entity* left = w.Platform(-1.f, "left");
    engine::Entity* right = w.Platform(1.f, "right");
    Player* p = w.Spawn({1.f, 0.f});  // on the seam, not yet running: nothing dissolves
    w.Frames(20);
    auto* ground = p->m_TriggersAndColliders.m_GroundTrigger.get();
    ASSERT_EQ(ground->m_Count, 2);
    // Without the notifier the count would stay at 2 after the first platform is destroyed, and
    // she would remain grounded on nothing once both are gone.
    ASSERT_NE(left->GetComponent<ozla::OnDestroyNotifier>(), nullptr);

    // Our contact service ends a destroyed collider's pairs silently; the notifier stands in for the exit.
    engine::Destroy(left);
    w.Frames(1);
    EXPECT_EQ(ground->m_Count, 1);
    EXPECT_TRUE(p->Grounded());
    // Half a second is longer than the late-jump window, which is over within 14 frames in the
    // last part of this test. Being grounded after it therefore comes from the right platform and
    // not from the window.
    w.Frames(30);
    EXPECT_TRUE(p->Grounded()) << "she stays grounded on the other one";

    engine::Destroy(right);
    w.Frames(1);
    EXPECT_EQ(ground->m_Count, 0);
    EXPECT_TRUE(p->Grounded()) << "the late-jump window";
    w.Frames(13);
    EXPECT_FALSE(p->Grounded());
}

TEST(HeroineTriggers, InteractPropsAreWallsOnlyWhenTheyBlock) {
    struct Case {
        const char* name;
        bool block;
    } const cases[] = {{"a feather she runs through", false}, {"a blocking prop", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroineWorld w;
        w.Ground(-5.f, 20.f);
        engine::Entity* prop = w.Box("prop", {1.5f, 0.5f}, {0.3f, 1.f}, "Interact");
        // The collider has to agree with m_Block: a prop she runs through is a trigger, a blocking
        // one is solid.
        prop->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(!c.block);
        prop->AddComponent<ozla::OnTriggerEvent>()->m_Block = c.block;
        Player* p = w.Spawn({0.f, 0.f});
        w.Frames(10);
        w.Tap();
        // At 2 units/s, 60 frames carry her about 2 units. Unhindered she passes 1.9, beyond the
        // prop that spans 1.35 to 1.65; blocked she stays short of its centre at 1.5.
        w.Frames(60);
        EXPECT_EQ(p->isBlocked(), c.block);
        EXPECT_TRUE(p->Grounded());
        if (c.block) EXPECT_LT(w.position().x, 1.5f);
        else EXPECT_GT(w.position().x, 1.9f);
    }
}

TEST(HeroineTriggers, SlowMotionVolumeLendsItsAbilitiesWhileSheIsInside) {
    HeroineWorld w;
    w.Ground(-5.f, 20.f);
    engine::Entity* zone = w.Box("slow zone", {2.f, 1.f}, {1.f, 2.f}, "Trigger");
    zone->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* slow = zone->AddComponent<ozla::SlowMoTrigger>();
    // Only the two abilities switched off here may change while she is inside. m_Jump is left as
    // it is and must stay true.
    slow->m_EnterPowers.m_DoubleJump = false;
    slow->m_EnterPowers.m_Duck = false;
    Player* p = w.Spawn({0.f, 0.f});
    w.Frames(10);
    w.Tap();
    ASSERT_GT(w.FramesUntil([&] { return p->m_PlayerPrivateProperties.m_isSlowMotioning; }, 120), 0);
    EXPECT_FALSE(p->m_PlayerHabilities.m_DoubleJump);
    EXPECT_FALSE(p->m_PlayerHabilities.m_Duck);
    EXPECT_TRUE(p->m_PlayerHabilities.m_Jump);
    // Moved once per frame now: the same speed at one step per frame.
    const float x = w.position().x;
    // Six frames at 2 units/s are 0.2 units, the distance of a normal run.
    w.Frames(6);
    EXPECT_NEAR(w.position().x - x, kRunSpeed * 6 * kStep, 1e-3f);

    // The volume is destroyed after she leaves it, so its end is observed through a Ref, which
    // turns false; the plain pointer must not be used by then.
    engine::Ref<engine::Entity> zoneRef(zone);
    ASSERT_GT(w.FramesUntil([&] { return !p->m_PlayerPrivateProperties.m_isSlowMotioning; }, 120), 0);
    EXPECT_TRUE(p->m_PlayerHabilities.m_DoubleJump);
    EXPECT_TRUE(p->m_PlayerHabilities.m_Duck);
    w.Frames(1);
    EXPECT_FALSE(zoneRef) << "each slow-motion volume works once";
}

TEST(HeroineTriggers, APlatformDissolvingAwayFromHerSlowsHerInsteadOfBlocking) {
    HeroineWorld w;
    w.Ground(-5.f, 20.f);
    engine::Entity* block = w.Platform(2.f, "receding");
    block->transform().SetPosition(glm::vec3(2.f, 0.f, 0.f));  // standing on the ground, 0.5 high
    auto* dissolve = block->GetComponent<ozla::DissolveEffectTriggerNew>();
    // She comes from the left, so the edge recedes in her direction of travel at 1 unit/s, slower
    // than her 2. She catches up with it and then has to keep its pace.
    dissolve->m_dissolveDirection = ozla::DissolveDirection::left_to_right;
    dissolve->m_DissolveSpeed = 1.f;
    Player* p = w.Spawn({0.f, 0.f});
    w.Frames(10);
    w.Tap();
    ASSERT_GT(w.FramesUntil([&] { return p->m_TriggersAndColliders.m_RightTrigger->m_Count > 0; }, 120), 0);
    EXPECT_TRUE(dissolve->m_start) << "touching it starts its dissolve";
    EXPECT_FALSE(p->isBlocked());
    EXPECT_FLOAT_EQ(p->m_PlayerPrivateProperties.m_ActualVelocity, 1.f) << "she follows its receding edge";
    const float x = w.position().x;
    w.Frames(30);
    // 30 frames at the edge's speed make 0.5 units; at her run speed they would make 1.
    EXPECT_NEAR(w.position().x - x, 1.f * 30 * kStep, 0.01f);

    // When it is gone the side trigger is counted out and her speed comes back.
    ASSERT_GT(w.FramesUntil([&] { return p->m_TriggersAndColliders.m_RightTrigger->m_Count == 0; }, 300), 0);
    EXPECT_FLOAT_EQ(p->m_PlayerPrivateProperties.m_ActualVelocity, kRunSpeed);
}

TEST(HeroineTriggers, AWallDissolvingDownwardsDropsHerFromAClimbIntoASlide) {
    HeroineWorld w;
    w.Ground(-5.f, 20.f);
    engine::Entity* wall = w.DissolvingWall(2.f, ozla::DissolveDirection::top_to_bottom, 0.5f);
    auto* dissolve = wall->GetComponent<ozla::DissolveEffectTriggerNew>();
    Player* p = w.Spawn({0.f, 0.f});
    w.Frames(10);
    w.Tap();
    ASSERT_GT(w.FramesUntil([&] { return p->isBlocked(); }, 120), 0);
    EXPECT_TRUE(dissolve->m_start) << "touching it starts its dissolve";
    w.Swipe(true);
    ASSERT_TRUE(p->isClimbing());

    // The edge comes down at 0.5 units/s while she climbs: once it is below her middle she slides with it.
    ASSERT_GT(w.FramesUntil([&] { return !p->isClimbing(); }, 120), 0);
    EXPECT_NEAR(dissolve->DissolvePos(), p->MiddlePosition().y, 0.05f) << "where the edge met her middle";
    EXPECT_TRUE(p->isSliding());
    EXPECT_FLOAT_EQ(p->m_PlayerPublicProperties.m_SlideVelocity, 0.5f) << "at the wall's dissolve speed";
    // A few frames let the slide settle before it is measured. The next 12 frames at 0.5 units/s
    // should then lower her by 0.1.
    w.Frames(3);
    const float y0 = w.position().y;
    w.Frames(12);
    EXPECT_NEAR(w.position().y - y0, -0.5f * 12 * kStep, 0.01f);

    // The limit is generous because this dissolve is slow: 600 frames take the edge down by 5
    // units.
    ASSERT_GT(w.FramesUntil([&] { return p->m_TriggersAndColliders.m_RightTrigger->m_Count == 0; }, 600), 0);
    EXPECT_FLOAT_EQ(p->m_PlayerPublicProperties.m_SlideVelocity, kSlideSpeed) << "leaving the wall restores the slide speed";
}
