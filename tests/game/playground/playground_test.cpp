// The playground stage, run headless in lockstep through the real services, driven by injected touches.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/game_types.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/player/death_movement.hpp"
#include "game/player/player.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using ozla::Player;

namespace {

// Each test gets a new engine and its own temporary data folder, so nothing carries over from one
// test to the next. Touches go in through `input`, and time passes only in RunFrames, which makes
// the runs repeatable.
class PlaygroundTest : public ::testing::Test {
protected:
    // The services `ozla --headless` runs with, drawing nothing.
    void StartEngine() {
        // The types have to be registered before a scene is loaded, since loading creates
        // components from their registered types.
        ozla::RegisterAllTypes();
        // The touch positions below depend on this width: its middle is at 960, so 1500 is on the
        // right half and 300 on the left.
        Screen::SetSize(1920, 1080);
        engine = std::make_unique<Engine>(EngineConfig{.dataPath = data.path(), .lockstep = true, .headless = true});
        // With devices off, the injected touches are the only input. The engine owns the system;
        // `input` merely points to it and is not valid after TearDown.
        input = engine->AddSystem(std::make_unique<InputSystem>(InputSettings{.useDevices = false}));
        engine->AddSystem(std::make_unique<PhysicsSystem>())->LoadSettingsFromAssets();
        engine->AddSystem(std::make_unique<AnimationSystem>());
        engine->AddSystem(AudioSystem::Create({.sink = AudioSettings::Null}));
        engine->AddSystem(RenderSystem::Create({.mode = RenderSettings::Null}));
    }
    void SetUp() override {
        StartEngine();
        // A failed assertion in SetUp keeps the test body from running, so the bodies can use the
        // heroine without checking for null first.
        ASSERT_TRUE(engine->scenes().LoadScene("Playground"));
        engine->RunFrames(2);
        ASSERT_NE(heroine(), nullptr);
    }
    void TearDown() override { engine.reset(); }

    // She is looked up by tag on every call because a death reloads the stage and replaces her.
    // The result is null while no such entity exists, so it should not be stored across frames
    // that may reload.
    Player* heroine() const {
        Entity* e = engine->FindWithTag("Player");
        return e ? e->GetComponent<Player>() : nullptr;
    }
    // This and vy() need a heroine to be present; during a reload, check heroine() first.
    glm::vec3 where() const { return heroine()->transform().position(); }
    float vy() const { return heroine()->m_RigidBody->velocity().y; }
    // A tap on the jump half of the screen: down this frame, up the next.
    void Tap() {
        input->InjectTouch(5, TouchAction::Down, {1500, 500});
        engine->RunFrames(1);
        // The release is only queued here and is handled in the next frame. Run at least one frame
        // before tapping again, or the release and the new press arrive together.
        input->InjectTouch(5, TouchAction::Up, {1500, 500});
    }
    void Frames(int _n) { engine->RunFrames(_n); }
    double Seconds() const { return Time::time(); }
    // Runs until `_pred` holds or `_limit` frames pass; answers whether it held.
    template <class P>
    bool Until(P _pred, int _limit = 600) {
        // The condition is tested before each frame and once more after the last. One that already
        // holds therefore costs no frame, and one that comes true in the final frame still counts.
        for (int i = 0; i < _limit; ++i) {
            if (_pred()) return true;
            engine->RunFrames(1);
        }
        return _pred();
    }

    // Declared before the engine, so it is destroyed after it and the folder outlives everything
    // that may still write there.
    ozla_test::TempDir data;
    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
};

}  // namespace

TEST_F(PlaygroundTest, FirstTapOnlyStartsTheRunAndTheFirstPlatform) {
    ASSERT_TRUE(Until([&] { return heroine()->Grounded(); }, 120));
    const glm::vec3 start = where();
    EXPECT_FALSE(heroine()->isActive());
    // The platform is fetched before the tap, so the same object can be seen going from not
    // started to started.
    auto* first = heroine()->m_PlayerPrivateProperties.m_firstPlatform.get();
    ASSERT_NE(first, nullptr) << "the platform she stands on is remembered before her first tap";
    EXPECT_FALSE(first->m_start);

    Tap();
    Frames(2);
    EXPECT_TRUE(heroine()->isActive());
    EXPECT_TRUE(first->m_start);
    EXPECT_LE(vy(), 0.01f) << "the first tap does not jump";
    Frames(30);
    EXPECT_GT(where().x, start.x + 1.5f) << "she runs by herself";
    EXPECT_NEAR(where().y, start.y, 0.05f);
}

TEST_F(PlaygroundTest, GroundJumpThenOneDoubleJumpPerFlight) {
    ASSERT_TRUE(Until([&] { return heroine()->Grounded(); }, 120));
    Tap();  // starts the run
    Frames(10);
    const float groundY = where().y;
    Tap();
    Frames(2);
    EXPECT_GT(vy(), 5.f) << "a ground jump";
    float apex = groundY;
    // The predicate also records the height. Until calls it before every frame, so the highest
    // point of the rise is caught before vy turns negative.
    ASSERT_TRUE(Until([&] {
        apex = std::max(apex, where().y);
        return vy() < 0.f;
    }));
    EXPECT_NEAR(apex - groundY, 2.6f, 0.3f) << "jump height as tuned";
    Tap();
    Frames(2);
    EXPECT_GT(vy(), 5.f) << "a double jump";
    EXPECT_TRUE(heroine()->DoubleJumpDone());
    // The third tap must come after the second rise has ended; otherwise a speed above zero would
    // not show whether it had jumped again.
    Until([&] { return vy() < 0.f; });
    Tap();
    Frames(2);
    EXPECT_LT(vy(), 0.f) << "no second double jump in one flight";
}

TEST_F(PlaygroundTest, FallingBelowTheLimitKillsOnceAndTheStageComesBack) {
    ASSERT_TRUE(Until([&] { return heroine()->Grounded(); }, 120));
    // The Ref turns false when the reload destroys this heroine. Asking heroine() instead could
    // already return her replacement.
    Ref<Player> before(heroine());
    int deaths = 0;
    heroine()->onDeadEvent().AddListener([&] { ++deaths; });
    // Never tapping again: she runs off the first platform's end and falls.
    Tap();
    ASSERT_TRUE(Until([&] { return !before; }, 400)) << "a death reloads the stage";
    EXPECT_EQ(deaths, 1);
    Frames(5);
    ASSERT_NE(heroine(), nullptr);
    EXPECT_FALSE(heroine()->isActive()) << "the reloaded heroine waits for a first tap";
}

// The whole screen in one run: jump the gap, duck under the ceiling, jump the trap into the climbable wall,
// slide, climb with an upward swipe, then wall-jump off it, which turns her.
TEST_F(PlaygroundTest, RunJumpDuckTrapWallSlideClimbAndWallJump) {
    ASSERT_TRUE(Until([&] { return heroine()->Grounded(); }, 120));
    Tap();
    ASSERT_TRUE(Until([&] { return where().x > -6.6f; }));
    // She takes off near x = -6.6 and has to land beyond -4.6, so the jump must carry her about 2
    // units.
    Tap();  // the gap after the first platform
    ASSERT_TRUE(Until([&] { return vy() < 0.f; }));
    ASSERT_TRUE(Until([&] { return heroine()->Grounded(); }));
    EXPECT_GT(where().x, -4.6f) << "landed past the gap";

    ASSERT_TRUE(Until([&] { return where().x > -2.2f; }));
    // Press, move and release fall in separate frames, so the movement is seen while the finger is
    // down. A positive _dy is upward. As with Tap, the release is handled in the next frame.
    auto swipe = [&](float _dy) {
        input->InjectTouch(6, TouchAction::Down, {300, 500});
        Frames(1);
        input->InjectTouch(6, TouchAction::Move, {300, 500 + _dy});
        Frames(1);
        input->InjectTouch(6, TouchAction::Up, {300, 500 + _dy});
    };
    swipe(-80);  // duck into a power slide under the low ceiling
    Frames(2);
    EXPECT_TRUE(heroine()->m_PlayerPrivateProperties.m_IsDucking);
    ASSERT_TRUE(Until([&] { return where().x > 2.4f; }, 200)) << "she slides through the tunnel";
    EXPECT_FALSE(heroine()->isDying());

    ASSERT_TRUE(Until([&] { return where().x > 3.9f; }));
    // This one jump has to clear the spikes and still reach the wall, so the checks that follow
    // cover both the trap and the contact.
    Tap();  // over the spikes and on into the climbable wall
    ASSERT_TRUE(Until([&] { return heroine()->isBlocked(); }, 120)) << "stopped by the wall";
    EXPECT_FALSE(heroine()->isDying()) << "the trap was cleared";
    EXPECT_TRUE(heroine()->canSlideOrClimb());

    const float yBefore = where().y;
    swipe(80);  // climb
    // The climb needs some frames to gain height, and it must still be going on at the tap below,
    // which becomes a wall jump only while she is at the wall.
    Frames(20);
    EXPECT_GT(where().y, yBefore + 0.5f) << "climbing";

    EXPECT_TRUE(heroine()->m_PlayerPrivateProperties.m_IsDirectionRight);
    Tap();  // wall jump
    Frames(3);
    EXPECT_FALSE(heroine()->m_PlayerPrivateProperties.m_IsDirectionRight) << "the wall jump turns her";
    EXPECT_GT(vy(), 5.f);
}

namespace {

// A story stage entered through the scene flow, as `ozla --stage 1 0` does.
class FlowStageTest : public PlaygroundTest {
protected:
    void SetUp() override {
        // The base SetUp is replaced and not called, because it would load the Playground. Only
        // the engine start is shared.
        StartEngine();
        // This scene has to come first: it provides the Scenes instance through which LoadWorld
        // enters the stage.
        ASSERT_TRUE(engine->scenes().LoadScene("ThingsToLoad"));
        ASSERT_NE(ozla::Scenes::sharedInstance, nullptr);
        ASSERT_TRUE(ozla::Scenes::sharedInstance->LoadWorld(1, 0));
        // Being found is not enough, as she can exist while hidden. The wait ends only when she is
        // active in the hierarchy.
        ASSERT_TRUE(Until([&] { return heroine() && heroine()->entity().activeInHierarchy(); }, 300));
    }
};

}  // namespace

TEST_F(FlowStageTest, TheDeathBallBringsHerBackAtHerStartAndThePoolKeepsOneBall) {
    // isDying is also true during an intro, and a death is ignored then, so the test waits for it
    // to clear before calling Die.
    ASSERT_TRUE(Until([&] { return !heroine()->isDying() && heroine()->Grounded(); }, 600)) << "the intro ends";
    const glm::vec3 start = heroine()->m_IntroProperties.m_InitPosition;
    // The second round shows that the ball is taken from the pool again; a new copy for each death
    // would make the count 2.
    for (int death = 0; death < 2; ++death) {
        Ref<Player> dying(heroine());
        dying->Die();
        ASSERT_NE(ozla::LogicGame::SharedInstance, nullptr);
        ASSERT_TRUE(Until([&] { return !dying; }, 60)) << "the stage scene reloads";
        ASSERT_TRUE(Until([&] { return ozla::LogicGame::SharedInstance->m_DeathMovement.get() != nullptr; }, 60)) << "the ball is out";
        // The entity pointer is taken once the stage has reloaded. It stays usable after the
        // registration is cleared, because the ball is switched off and not destroyed.
        Entity* ball = &ozla::LogicGame::SharedInstance->m_DeathMovement->entity();
        ASSERT_TRUE(Until([&] { return heroine() && heroine()->entity().activeInHierarchy(); }, 300)) << "the ball reveals her";
        EXPECT_NEAR(where().x, start.x, 0.05f);
        EXPECT_NEAR(where().y, start.y, 0.05f);
        ASSERT_TRUE(Until([&] { return !ball->activeSelf(); }, 120)) << "the ball goes back to the pool";
        // One pooled copy of the ball, however often she dies.
        int balls = 0;
        // The ball is inactive by now and still has to be counted, so the walk covers inactive
        // entities as well.
        engine->ForEachEntity([&](Entity& _e) { balls += _e.name() == ball->name(); });
        EXPECT_EQ(balls, 1);
    }
}
