/*
 * Drives the heroine's ground movement through injected taps and checks speed, position and
 * animator state after exact frame counts. Each case builds its own HeroineWorld, most through
 * Standing, which settles her on a strip of ground. Activate must come before any jump, because
 * the first tap only starts the run. Time is counted in frames of 1/60 s, and a tap runs one frame
 * itself, so waits placed before a tap are one frame shorter than the delay they stand for.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/level/ground_trigger.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "heroine_fixture.hpp"

using namespace player_test;
using ozla::Player;

namespace {

// She stands on long ground, settled, not yet running.
struct Standing {
    // Owns the engine and with it the Player that p points to, so p is valid only as long as this
    // Standing lives.
    HeroineWorld w;
    Player* p = nullptr;
    // The ground always begins at -5 and she spawns at x = 0. A short strip such as 1.f gives the
    // tests an edge she reaches soon after starting to run.
    explicit Standing(float _groundRight = 20.f) {
        w.Ground(-5.f, _groundRight);
        p = w.Spawn({0.f, 0.f});
        w.Frames(20);
    }
    // The first tap, then a few frames of running.
    void Activate() {
        // This tap runs a frame of its own, so Activate takes six frames in all.
        w.Tap();
        w.Frames(5);
    }
    // Drops to 0 as soon as she runs off the edge, while Grounded() can stay true for the late
    // jump window. Tests that need the moment of leaving the edge must watch this count.
    int GroundCount() const { return p->m_TriggersAndColliders.m_GroundTrigger->m_Count; }
};

}  // namespace

TEST(HeroineGround, FirstTapOnlyStartsTheRunAndTheFirstPlatform) {
    HeroineWorld w;
    // The platform covers x from -1 to 1 and the ground continues from there. After 15 frames of
    // running she is at x = 0.5, so the whole test takes place on the platform.
    engine::Entity* first = w.Platform(-1.f);
    w.Ground(1.f, 20.f);
    Player* p = w.Spawn({0.f, 0.f});
    w.Frames(20);
    auto* dissolve = first->GetComponent<ozla::DissolveEffectTriggerNew>();
    ASSERT_TRUE(p->Grounded());
    EXPECT_FALSE(p->isActive());
    EXPECT_FALSE(dissolve->m_start) << "landing before the first tap must not start a dissolve";
    EXPECT_NEAR(w.position().x, 0.f, 1e-4f);

    w.Tap();
    EXPECT_TRUE(p->isActive());
    EXPECT_TRUE(dissolve->m_start) << "activation starts the platform she stood on";
    EXPECT_NEAR(w.vy(), 0.f, 1e-3f) << "the first tap does not jump";
    w.Frames(15);
    EXPECT_TRUE(p->Grounded());
    // The frame inside the tap does not move her, so exactly 15 frames count: 2 * 15 / 60 = 0.5.
    EXPECT_NEAR(w.position().x, kRunSpeed * 15 * kStep, 1e-3f) << "she runs at m_Velocity from the frame after the tap";
    EXPECT_TRUE(w.InState("Run"));
}

TEST(HeroineGround, JumpsFromZeroVerticalSpeedAndLandsThroughTheContactState) {
    Standing s;
    s.Activate();
    s.w.Tap();
    EXPECT_FLOAT_EQ(s.w.vy(), kJumpForce) << "impulse m_JumpForce on a body of mass 1";
    EXPECT_FALSE(s.p->DoubleJumpDone());
    EXPECT_TRUE(s.p->isJumping()) << "the jump state is on";
    // FramesUntil answers -1 when its limit runs out, so a result above 0 means the condition was
    // met.
    const int up = s.w.FramesUntil([&] { return !s.p->Grounded(); }, 30);
    EXPECT_GT(up, 0) << "she leaves the ground";

    // Falling: a double jump also starts from zero vertical speed.
    s.w.FramesUntil([&] { return s.w.vy() < -2.f; });
    s.w.Tap();
    // She was falling faster than 2 units/s, so an impulse added to that speed would leave less
    // than 3. Reading the full 5 proves that the fall is cancelled first.
    EXPECT_FLOAT_EQ(s.w.vy(), kJumpForce);
    EXPECT_TRUE(s.p->DoubleJumpDone());

    const int land = s.w.FramesUntil([&] { return s.p->Grounded(); });
    ASSERT_GT(land, 0);
    s.w.FramesUntil([&] { return s.w.InState("Contact") || s.w.InState("Run"); }, 10);
    EXPECT_FALSE(s.p->DoubleJumpDone()) << "the contact state re-arms the double jump";
    EXPECT_FALSE(s.p->m_PlayerPrivateProperties.m_IsJumping);
}

TEST(HeroineGround, OneDoubleJumpPerFlight) {
    Standing s;
    s.Activate();
    s.w.Tap();
    s.w.Frames(20);
    s.w.Tap();
    ASSERT_TRUE(s.p->DoubleJumpDone());
    s.w.Frames(25);
    const float before = s.w.vy();
    s.w.Tap();
    // The tap runs one frame of gravity, so the speed must have dropped. Another jump would have
    // set it back to 5.
    EXPECT_LT(s.w.vy(), before) << "a third tap in the same flight does nothing";
    EXPECT_EQ(s.p->m_PlayerPrivateProperties.m_IsJumping, true);

    // Two quick taps right after a ground jump, while she still counts as grounded: no double jump.
    s.w.FramesUntil([&] { return s.p->Grounded() && s.w.InState("Run"); });
    s.w.Frames(30);
    s.w.Tap();
    ASSERT_TRUE(s.p->Grounded()) << "still on the ground in the frame of the jump";
    // Comes in the very next frame after the jump, while the ground trigger may still report
    // contact.
    s.w.Tap();
    EXPECT_FALSE(s.p->DoubleJumpDone());
    EXPECT_EQ(s.w.input()->GetLastInteraction(), ozla::InteractionType::JumpInteraction) << "the second tap is remembered";
}

TEST(HeroineGround, LateJumpWindowAfterAnEdge) {
    struct Case {
        const char* name;
        // The tap's own frame is the last of these. With m_GhostJumpTime at 0.2 s, or 12 frames,
        // the value 9 falls inside the window and 15 falls outside.
        int framesAfterEdge;
        bool groundJump;
    } const cases[] = {{"0.15 s: ground jump", 9, true}, {"0.25 s: double jump", 15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Standing s(1.f);
        s.Activate();
        // The ground ends at x = 1 and the ground trigger is 0.3 wide, so it clears the edge near
        // x = 1.15, well inside 120 frames at 2 units/s.
        ASSERT_GT(s.w.FramesUntil([&] { return s.GroundCount() == 0; }, 120), 0) << "she runs off the edge";
        EXPECT_TRUE(s.p->Grounded()) << "the window keeps her grounded";
        s.w.Frames(c.framesAfterEdge - 1);
        s.w.Tap();
        EXPECT_FLOAT_EQ(s.w.vy(), kJumpForce);
        EXPECT_EQ(s.p->DoubleJumpDone(), !c.groundJump);
        EXPECT_FALSE(s.p->Grounded());
    }
}

TEST(HeroineGround, TapRememberedBeforeLandingJumpsOnLanding) {
    // Jump, double-jump at once, then count the frames to the landing; the cases tap that long before it.
    auto flight = [](Standing& _s) {
        _s.Activate();
        _s.w.Tap();
        _s.w.Frames(3);
        _s.w.Tap();
        EXPECT_TRUE(_s.p->DoubleJumpDone());
    };
    int landing = 0;
    {
        Standing s;
        flight(s);
        landing = s.w.FramesUntil([&] { return s.p->Grounded(); });
        // Also catches the -1 of a landing that never came, and keeps the waits below positive:
        // the longest case subtracts 18 + 1.
        ASSERT_GT(landing, 30);
    }
    struct Case {
        const char* name;
        int framesBefore;
        bool jumps;
    } const cases[] = {{"0.2 s before", 12, true}, {"0.3 s before", 18, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Standing s;
        flight(s);
        // The parts add up to the measured landing: landing - n - 1 frames here, one in the tap, n
        // - 1 after it and one last frame, where n is framesBefore.
        s.w.Frames(landing - c.framesBefore - 1);
        s.w.Tap();
        EXPECT_FALSE(s.p->Grounded());
        s.w.Frames(c.framesBefore - 1);
        EXPECT_FALSE(s.p->Grounded()) << "the landing frame is the same as without the tap";
        s.w.Frames(1);
        if (c.jumps) {
            EXPECT_FLOAT_EQ(s.w.vy(), kJumpForce) << "the remembered tap jumps in the landing step";
            s.w.Frames(20);
            EXPECT_FALSE(s.p->Grounded());
            EXPECT_GT(s.w.position().y, 0.5f);
        } else {
            EXPECT_TRUE(s.p->Grounded());
            EXPECT_LT(s.w.vy(), 0.5f);
            s.w.Frames(20);
            EXPECT_TRUE(s.p->Grounded());
        }
    }
}

TEST(HeroineGround, FullSlideTapsOnlyDoubleJump) {
    // Set before the heroine exists; the assertion below shows that Player has taken it over by
    // the time she has spawned. The setting outlives the test, so the fixture's destructor puts it
    // back to NORMAL.
    ozla::AutoSaveController::SharedInstance().SetControlType(static_cast<int>(ozla::ControlMode::FULL_SLIDE));
    // Taps cannot lift her off the ground in this mode, so she needs a near edge to get into the
    // air.
    Standing s(1.f);
    ASSERT_EQ(Player::m_ControlMode, ozla::ControlMode::FULL_SLIDE);
    s.Activate();
    ASSERT_TRUE(s.p->isActive());
    s.w.Tap();
    EXPECT_NEAR(s.w.vy(), 0.f, 1e-3f) << "a tap on the ground does nothing";
    EXPECT_EQ(s.w.input()->GetLastInteraction(), ozla::InteractionType::NullInteraciton);

    s.w.FramesUntil([&] { return !s.p->Grounded(); }, 120);
    s.w.Frames(5);
    s.w.Tap();
    EXPECT_FLOAT_EQ(s.w.vy(), kJumpForce) << "in the air it double-jumps";
    EXPECT_TRUE(s.p->DoubleJumpDone());
    s.w.Frames(5);
    const float before = s.w.vy();
    s.w.Tap();
    EXPECT_LT(s.w.vy(), before) << "once";
}
