// Assist options and bindings as the heroine meets them in a running stage.
#include <gtest/gtest.h>

#include "engine/input/input_system.hpp"
#include "game/assist/game_settings.hpp"
#include "game/level/ground_trigger.hpp"
#include "game/player/player.hpp"
#include "heroine_fixture.hpp"

using namespace player_test;
using engine::KeyCode;
using ozla::BindAction;
using ozla::GameSettings;

namespace {

// She runs on ground that ends at x = 1; the settings live in the fixture's data folder.
struct Running {
    HeroineWorld w;
    ozla::Player* p = nullptr;
    // The first tap only starts her running, so later taps in these tests are jumps; the frames
    // around it let her settle on the ground and get under way.
    explicit Running(float _groundRight = 20.f) {
        w.Ground(-5.f, _groundRight);
        p = w.Spawn({0.f, 0.f});
        w.Frames(20);
        w.Tap();
        w.Frames(5);
    }
    // The settings are shared by the whole process, so they are forgotten here; otherwise one
    // case's wider windows or remapped key would leak into the next.
    ~Running() { GameSettings::ResetForTesting(); }
    int GroundCount() const { return p->m_TriggersAndColliders.m_GroundTrigger->m_Count; }
    // Press and release land in separate frames, so two frames have passed on return and a jump
    // has already lost some speed.
    void Key(KeyCode _key) {
        auto* input = w.engine().GetSystem<engine::InputSystem>();
        input->InjectKey(_key, true);
        w.Frames(1);
        input->InjectKey(_key, false);
        w.Frames(1);
    }
};

}  // namespace

TEST(AssistWindows, ALateJumpAtAQuarterSecondAndMoreNeedsWiderWindows) {
    struct Case {
        const char* name;
        bool wider;
        int framesAfterEdge;
        bool groundJump;
    } const cases[] = {
        {"0.28 s, normal windows: too late, a double jump", false, 17, false},
        {"0.28 s, wider windows: still a ground jump", true, 17, true},
        {"0.33 s, wider windows: too late", true, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Running s(1.f);
        ASSERT_TRUE(GameSettings::Current().SetAssist({.m_WiderWindows = c.wider}));
        ASSERT_GT(s.w.FramesUntil([&] { return s.GroundCount() == 0; }, 120), 0) << "she runs off the edge";
        // Tap() takes a frame itself, so one less is waited: for 17 she falls 16 frames and taps
        // in the 17th, 17/60 = 0.283 s after the edge.
        s.w.Frames(c.framesAfterEdge - 1);
        s.w.Tap();
        // Ground jump and double jump leave with the same speed, so only DoubleJumpDone() tells
        // them apart.
        EXPECT_FLOAT_EQ(s.w.vy(), kJumpForce);
        EXPECT_EQ(s.p->DoubleJumpDone(), !c.groundJump);
    }
}

TEST(AssistWindows, WiderWindowsRememberATapLonger) {
    // Jump and double-jump at once, then count the frames to the landing; a tap 0.3 s before it is forgotten
    // normally and replayed on landing with wider windows.
    auto flight = [](Running& _s) {
        // Spending the double jump first means a later tap cannot act in the air; it can only be
        // remembered.
        _s.w.Tap();
        _s.w.Frames(3);
        _s.w.Tap();
    };
    int landing = 0;
    {
        Running s;
        flight(s);
        landing = s.w.FramesUntil([&] { return s.p->Grounded(); });
    }
    ASSERT_GT(landing, 30);
    for (bool wider : {false, true}) {
        SCOPED_TRACE(wider ? "wider" : "normal");
        Running s;
        ASSERT_TRUE(GameSettings::Current().SetAssist({.m_WiderWindows = wider}));
        flight(s);
        // With a landing at frame 60, 41 frames pass, the tap is the 42nd, 17 more reach 59 still
        // airborne, and the 60th lands, so the tap is 18 frames old.
        s.w.Frames(landing - 18 - 1);
        s.w.Tap();
        s.w.Frames(17);
        EXPECT_FALSE(s.p->Grounded());
        s.w.Frames(1);
        EXPECT_EQ(s.w.vy() > kJumpForce * 0.9f, wider) << "the remembered tap jumps in the landing step";
    }
}

TEST(KeyBindingsInPlay, ARemappedJumpKeyJumpsAndTheOldOneNoLonger) {
    Running s;
    ASSERT_TRUE(GameSettings::Current().EditBindings().SetKey(BindAction::Jump, 0, KeyCode::J));
    s.Key(KeyCode::Space);
    EXPECT_NEAR(s.w.vy(), 0.f, 1e-3f) << "Space is no longer bound";
    s.Key(KeyCode::J);
    EXPECT_GT(s.w.vy(), kJumpForce * 0.8f);
}
