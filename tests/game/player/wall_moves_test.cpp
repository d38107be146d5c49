/*
 * Covers walls, ducking and the two ways to die. AtWall supplies a heroine who is already running,
 * and RunToWall or JumpAtWall chooses whether she meets the wall from the ground or in the air;
 * whether the wall is climbable then decides between stopping or falling and climbing, sliding or
 * wall-jumping. A tap that cannot be carried out is remembered by the input manager and replayed
 * when contact with a wall or headroom makes the jump possible. Deaths are counted both by a
 * listener and by the world.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/level/side_trigger.hpp"
#include "game/level/top_sliding_trigger.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"
#include "heroine_fixture.hpp"

using namespace player_test;
using ozla::InteractionType;
using ozla::Player;

namespace {

// Long ground, the heroine at x = 0 running right (after the first tap), and a wall whose face is at x = 2.
struct AtWall {
    HeroineWorld w;
    Player* p = nullptr;
    // The 10 frames let her land before the tap, and that first tap only starts the run. Every
    // later tap in a test is therefore a real jump request.
    explicit AtWall(bool _climbable, float _wallHeight = 6.f) {
        w.Ground(-5.f, 20.f);
        w.Wall(2.f, _wallHeight, _climbable);
        p = w.Spawn({0.f, 0.f});
        w.Frames(10);
        w.Tap();
    }
    // Two seconds at 2 units/s are enough for 4 units, twice the way to the wall. The result is
    // false if the limit passes first, so callers assert it before relying on the contact.
    bool RunToWall() { return w.FramesUntil([&] { return p->isBlocked(); }, 120) > 0; }
    // Runs to just before the wall, then jumps, so she meets it while rising.
    void JumpAtWall() {
        // Contact comes near x = 1.7, so jumping from 1.2 leaves 0.5 units, or about a quarter of
        // a second, in which she is still rising.
        w.FramesUntil([&] { return w.position().x > 1.2f; }, 120);
        w.Tap();
    }
};

}  // namespace

TEST(HeroineWalls, APlainWallStopsHerAndCannotBeClimbed) {
    AtWall s(false);
    ASSERT_TRUE(s.RunToWall());
    s.w.Frames(2);
    const float x = s.w.position().x;
    // Her side trigger reaches 0.3 ahead of her position, so a wall face at 2 stops her at 1.7.
    EXPECT_NEAR(x, 2.f - 0.3f, 0.05f) << "stopped where her side trigger meets the wall";
    s.w.Frames(30);
    EXPECT_NEAR(s.w.position().x, x, 1e-3f);
    EXPECT_FALSE(s.w.animator().GetBool("Move"));
    EXPECT_TRUE(s.w.animator().GetBool("Blocked"));
    EXPECT_FALSE(s.p->canSlideOrClimb());

    // An upward swipe must have no effect here: canSlideOrClimb is false, so she stays on the
    // ground.
    s.w.Swipe(true);
    s.w.Frames(20);
    EXPECT_FALSE(s.p->isClimbing());
    EXPECT_NEAR(s.w.position().y, 0.f, 0.02f);
}

TEST(HeroineWalls, UpSwipeAgainstAClimbableWallClimbsAtClimbSpeed) {
    {
        // Each case has its own block, so the first world is destroyed before the second is built.
        AtWall s(true);
        ASSERT_TRUE(s.RunToWall());
        s.w.Frames(2);
        ASSERT_TRUE(s.p->canSlideOrClimb());
        s.w.Swipe(true);
        ASSERT_TRUE(s.p->isClimbing());
        // Gravity is switched off while she climbs; with it on, the climb could not keep the
        // constant speed measured below.
        EXPECT_EQ(s.w.body().gravityScale(), 0.f);
        s.w.Frames(2);
        const float y0 = s.w.position().y;
        s.w.Frames(30);
        EXPECT_NEAR(s.w.position().y - y0, kClimbSpeed * 30 * kStep, 0.01f);
        EXPECT_NEAR(s.w.position().x, 2.f - 0.3f, 0.05f) << "held against the wall";
    }
    {
        // Past the wall's top the side trigger leaves it: the climb ends and gravity is back.
        AtWall low(true, 1.5f);
        ASSERT_TRUE(low.RunToWall());
        low.w.Swipe(true);
        ASSERT_TRUE(low.p->isClimbing());
        ASSERT_GT(low.w.FramesUntil([&] { return !low.p->isClimbing(); }, 120), 0);
        // The bound comes to 0.5 units above the ground, so a climb that broke off near its start
        // would fail here.
        EXPECT_GT(low.w.position().y, 1.5f - 0.2f - 0.8f);
        EXPECT_EQ(low.w.body().gravityScale(), 1.f);
    }
}

TEST(HeroineWalls, MeetingAWallInTheAir) {
    struct Case {
        const char* name;
        bool climbable;
    } const cases[] = {{"plain wall: she falls along it under gravity", false}, {"climbable wall: she slides down it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtWall s(c.climbable);
        s.JumpAtWall();
        ASSERT_GT(s.w.FramesUntil([&] { return s.p->isBlocked(); }, 60), 0);
        EXPECT_GT(s.w.vy(), 0.f) << "she meets it while rising and keeps rising";
        const float x = s.w.position().x;
        // The rise ends differently at the two walls, so the wait accepts whichever comes first:
        // falling, or the start of a slide.
        ASSERT_GT(s.w.FramesUntil([&] { return s.w.vy() < 0.f || s.p->isSliding(); }, 60), 0);
        s.w.Frames(5);
        const float y0 = s.w.position().y;
        s.w.Frames(12);
        const float dy = s.w.position().y - y0;
        EXPECT_NEAR(s.w.position().x, x, 0.02f) << "no running while blocked";
        if (c.climbable) {
            EXPECT_TRUE(s.p->isSliding());
            EXPECT_EQ(s.w.body().gravityScale(), 0.f);
            EXPECT_NEAR(dy, -kSlideSpeed * 12 * kStep, 0.01f) << "at m_SlideVelocity";
        } else {
            EXPECT_FALSE(s.p->isSliding());
            // Both distances are negative, so "less than" means that she dropped further than a
            // slide would take her in the same 12 frames.
            EXPECT_LT(dy, -kSlideSpeed * 12 * kStep) << "gravity, faster than a slide";
            // canSlideOrClimb is false, so a tap here is a double jump.
            s.w.Tap();
            EXPECT_TRUE(s.p->DoubleJumpDone());
            EXPECT_FLOAT_EQ(s.w.vy(), kJumpForce);
        }
        // The plain case has just jumped again, so the limit leaves five seconds for coming down.
        // Landing must clear both slide flags, whichever way she came down.
        ASSERT_GT(s.w.FramesUntil([&] { return s.p->Grounded(); }, 300), 0);
        EXPECT_FALSE(s.p->isSliding());
        EXPECT_FALSE(s.p->m_PlayerPrivateProperties.m_IsEndSliding);
    }
}

TEST(HeroineWalls, TapAtAClimbableWallWallJumpsAndTurnsHer) {
    struct Case {
        const char* name;
        bool tapBeforeContact;  // with the double jump used, 0.1 s before she touches the wall
    } const cases[] = {{"tap while sliding", false}, {"remembered tap replayed on contact", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtWall s(true);
        s.JumpAtWall();
        // The second tap has to fall between the jump and the contact. Near the wall it could
        // become a wall jump, and the double jump would not be used up.
        s.w.Frames(2);
        s.w.Tap();  // the double jump, used up before the wall
        ASSERT_TRUE(s.p->DoubleJumpDone());
        if (c.tapBeforeContact) {
            // She moves 2 units/s; the trigger meets the wall at x = 1.7.
            s.w.FramesUntil([&] { return s.w.position().x > 1.7f - 6 * kStep * kRunSpeed; }, 60);
            // The wait above ends near x = 1.5, which is 1.7 less 6 frames of 2/60 units. With the
            // double jump spent and no wall touched yet, this tap can only be remembered.
            s.w.Tap();
            EXPECT_EQ(s.w.input()->GetLastInteraction(), InteractionType::JumpInteraction);
            // About 6 frames remain until contact, so a limit of 10 accepts the replay on touching
            // the wall but not a much later one.
            ASSERT_GT(s.w.FramesUntil([&] { return !s.p->m_PlayerPrivateProperties.m_IsDirectionRight; }, 10), 0)
                << "the contact makes the remembered wall jump";
        } else {
            ASSERT_GT(s.w.FramesUntil([&] { return s.p->isSliding(); }, 120), 0);
            s.w.Frames(3);
            s.w.Tap();
        }
        EXPECT_FALSE(s.p->m_PlayerPrivateProperties.m_IsDirectionRight) << "she faces away from the wall";
        EXPECT_FLOAT_EQ(s.w.vy(), kJumpForce) << "the same impulse as a ground jump";
        EXPECT_TRUE(s.p->DoubleJumpDone()) << "a wall jump does not re-arm the double jump";
        // The active side trigger follows her direction. If the right one stayed on, the wall she
        // is leaving could still block her.
        EXPECT_TRUE(s.p->m_TriggersAndColliders.m_LeftTrigger->switchedOn());
        EXPECT_FALSE(s.p->m_TriggersAndColliders.m_RightTrigger->switchedOn());
        const float x = s.w.position().x;
        s.w.Frames(20);
        // 20 frames at 2 units/s take her about 0.67 units to the left.
        EXPECT_NEAR(s.w.position().x, x - kRunSpeed * 20 * kStep, 0.05f) << "running the other way";
        EXPECT_FALSE(s.p->isSliding());
        EXPECT_EQ(s.w.body().gravityScale(), 1.f);
    }
}

TEST(HeroineWalls, PowerSlideUnderACeilingLastsUntilItEnds) {
    HeroineWorld w;
    w.Ground(-5.f, 20.f);
    w.Box("ceiling", {3.f, 1.15f}, {2.f, 1.f});  // bottom at 0.65, from x = 2 to 4
    Player* p = w.Spawn({0.f, 0.f});
    w.Frames(10);
    w.Tap();
    // Late enough that the minimum duck still lasts until her top trigger is under the ceiling.
    w.FramesUntil([&] { return w.position().x > 1.35f; }, 60);
    w.Swipe(false);
    ASSERT_TRUE(p->isPowerSliding());
    w.Frames(1);
    EXPECT_TRUE(w.InState("PowerSlide"));
    EXPECT_FLOAT_EQ(p->m_PlayerPrivateProperties.m_ActualVelocity, kDuckSpeed);
    auto* right = p->m_TriggersAndColliders.m_RightTrigger.get();
    // At half height the side triggers fit below the ceiling's underside at 0.65. At full height
    // they would meet its front edge and block her.
    EXPECT_FLOAT_EQ(right->transform().localScale().y, 0.5f);

    // Well past m_DuckTime, under the ceiling: still ducking, a tap is refused and remembered.
    w.FramesUntil([&] { return w.position().x > 3.f; }, 120);
    EXPECT_TRUE(p->isPowerSliding());
    // This count, and not the duck time, is what holds her down now: she stays ducked for as long
    // as something is overhead.
    EXPECT_GT(p->m_TriggersAndColliders.m_TopSlidingTrigger->m_Count, 0);
    EXPECT_FALSE(p->isBlocked()) << "the ducked side triggers pass under the ceiling";
    w.FramesUntil([&] { return w.position().x > 4.15f - 6 * kStep * kDuckSpeed; }, 60);
    // The tap comes about 6 frames before x = 4.15, slightly past the ceiling's end at 4, where
    // her top trigger should be clear. That is close enough for it still to be remembered when
    // headroom returns.
    w.Tap();
    EXPECT_FALSE(w.animator().GetBool("Jump")) << "refused: no jump trigger";
    EXPECT_NEAR(w.vy(), 0.f, 1e-3f);
    EXPECT_EQ(w.input()->GetLastInteraction(), InteractionType::JumpInteraction);

    // Headroom returns within 0.25 s: the remembered tap jumps then.
    ASSERT_GT(w.FramesUntil([&] { return p->m_TriggersAndColliders.m_TopSlidingTrigger->m_Count == 0; }, 30), 0);
    // The speed is read in the very frame in which the count reaches zero, so the replay has to
    // come from that trigger exit and not from a later check.
    EXPECT_FLOAT_EQ(w.vy(), kJumpForce);
    EXPECT_GT(w.position().x, 4.f);
    w.Frames(3);
    EXPECT_FALSE(p->isPowerSliding());
    EXPECT_FLOAT_EQ(right->transform().localScale().y, 1.f) << "the side triggers get their height back";
    EXPECT_FLOAT_EQ(p->m_PlayerPrivateProperties.m_ActualVelocity, kRunSpeed);
}

TEST(HeroineWalls, ADuckInTheOpenLastsDuckTime) {
    HeroineWorld w;
    w.Ground(-5.f, 20.f);
    Player* p = w.Spawn({0.f, 0.f});
    w.Frames(10);
    w.Tap();
    w.Frames(5);
    w.Swipe(false);
    ASSERT_TRUE(p->isPowerSliding());
    // FramesUntil gives the number of frames it took. A duck of 0.25 s is 15 frames, and the
    // tolerance allows two either way.
    const int frames = w.FramesUntil([&] { return !p->isPowerSliding(); }, 60);
    EXPECT_NEAR(frames * kStep, 0.25f, 2 * kStep);
    w.Frames(2);
    EXPECT_FLOAT_EQ(p->m_PlayerPrivateProperties.m_ActualVelocity, kRunSpeed);
}

TEST(HeroineDeath, TrapsKillOnlyFromTheFacingSide) {
    struct Case {
        const char* name;
        float trapX;
        bool dies;
    } const cases[] = {{"trap ahead", 1.5f, true}, {"trap behind, touching her back trigger", -0.35f, false}};
    // The trap behind spans -0.45 to -0.25 and so overlaps the 0.3 reach of her back trigger at
    // the start. The one ahead begins at 1.4, well within the 2 units she would run in 60 frames.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroineWorld w;
        w.Ground(-5.f, 20.f);
        w.Box("trap", {c.trapX, 0.3f}, {0.2f, 0.6f}, "Trap");
        Player* p = w.Spawn({0.f, 0.f});
        int dead = 0;
        p->onDeadEvent().AddListener([&] { ++dead; });
        w.Frames(10);
        w.Tap();
        w.Frames(60);
        EXPECT_EQ(p->isDying(), c.dies);
        EXPECT_EQ(dead, c.dies ? 1 : 0);
        EXPECT_EQ(w.Deaths(), c.dies ? 1 : 0);
    }
}

TEST(HeroineDeath, TheFallLimitKillsOnce) {
    HeroineWorld w;
    // The ground ends at x = 1, so after one tap she runs off it and falls without further input.
    w.Ground(-5.f, 1.f);
    w.FallLimit();
    Player* p = w.Spawn({0.f, 0.f});
    int dead = 0;
    p->onDeadEvent().AddListener([&] { ++dead; });
    w.Frames(10);
    w.Tap();
    ASSERT_GT(w.FramesUntil([&] { return p->isDying(); }, 300), 0);
    EXPECT_LT(w.position().y, kFallLimitY);
    // She keeps falling below the limit for another half second, so a death that was not guarded
    // against repeating would raise both counts.
    w.Frames(30);
    EXPECT_LT(w.position().y, kFallLimitY - 1.f) << "still below the limit, checked every step";
    EXPECT_EQ(dead, 1);
    EXPECT_EQ(w.Deaths(), 1);
    // The listeners went with the death; a later one is not called by it.
    p->onDeadEvent().AddListener([&] { dead += 10; });
    w.Frames(5);
    EXPECT_EQ(dead, 1);
}
