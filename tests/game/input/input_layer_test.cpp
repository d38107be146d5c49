/*
 * Injects touches, keys and gamepad buttons into a device-free input system and reads the result
 * through the input manager's queries. A press is injected first, then a frame is run, and the
 * queries answer for that frame. The tests cover the tap and swipe halves of the screen, the gate
 * that blocks control, the short memory of the last interaction, and the handover between two
 * managers. Times follow from fixed steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/screen.hpp"
#include "game/player/input_states.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/triple_touch_detection.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using ozla::InteractionType;
using ozla::OwnInputManager;

namespace {

// A 1920 × 1080 screen: the swipe threshold is 5 % of 1080 = 54 px per frame.
class InputLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1920, 1080);
        ozla::LevelProperties::isVerticalLevel = false;
        engine = std::make_unique<Engine>(EngineConfig{.assetPath = "/nonexistent", .dataPath = dir.path(), .lockstep = true, .headless = true});
        input = engine->AddSystem(std::make_unique<InputSystem>(InputSettings{.useDevices = false}));
        manager = engine->CreateEntity("input")->AddComponent<OwnInputManager>();
    }
    void TearDown() override {
        engine.reset();
        // The flag is static and would otherwise leak from a vertical case into later tests.
        ozla::LevelProperties::isVerticalLevel = false;
    }
    // Runs one frame and answers the three player states as "T", "U", "D" letters.
    std::string Frame() {
        // The letters come in a fixed order, and an empty string means that none of the three
        // states is set in this frame.
        engine->RunFrames(1);
        std::string s;
        if (manager->OnTouch()) s += "T";
        if (manager->UpInteraction()) s += "U";
        if (manager->DownInteraction()) s += "D";
        return s;
    }
    ozla_test::TempDir dir;
    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
    OwnInputManager* manager = nullptr;
};

}  // namespace

TEST_F(InputLayerTest, TapOnTheJumpHalfSwipesOnTheOther) {
    struct Case {
        const char* name;
        bool vertical;
        glm::vec2 down;
        glm::vec2 move;  // per-frame movement after the touch began
        std::string began, afterMove;
    };
    // 60 px passes the 54 px threshold and 53 px doesn't. x = 960 is exactly the middle and still
    // belongs to the swipe half. A tap lasts a single frame, so its second frame reads empty.
    const Case cases[] = {
        {"right half taps", false, {1500, 500}, {0, 0}, "T", ""},
        {"middle line tracks a swipe", false, {960, 500}, {0, 60}, "", "U"},
        {"left half swipe up", false, {300, 500}, {0, 60}, "", "U"},
        {"left half swipe down", false, {300, 500}, {0, -60}, "", "D"},
        {"just under the threshold", false, {300, 500}, {0, 53}, "", ""},
        // The upright picture of a vertical stage splits as the player sees it: the right half jumps.
        {"vertical stage: right half taps", true, {1500, 900}, {0, 0}, "T", ""},
        {"vertical stage: lower left is no jump", true, {300, 200}, {0, 0}, "", ""},
        {"vertical stage: middle line tracks a swipe", true, {960, 200}, {0, 60}, "", "U"},
        {"vertical stage: left half swipes up", true, {300, 900}, {0, 70}, "", "U"},
        {"vertical stage: and down", true, {300, 900}, {0, -70}, "", "D"},
        {"vertical stage: sideways is no climb", true, {300, 900}, {70, 0}, "", "D"},
    };
    for (const Case& c : cases) {
        ozla::LevelProperties::isVerticalLevel = c.vertical;
        input->InjectTouch(0, TouchAction::Down, c.down);
        EXPECT_EQ(Frame(), c.began) << c.name;
        input->InjectTouch(0, TouchAction::Move, c.down + c.move);
        EXPECT_EQ(Frame(), c.afterMove) << c.name;
        // The next case uses finger 0 again, so the finger is lifted and two frames run to clear
        // the old touch first.
        input->InjectTouch(0, TouchAction::Up, c.down + c.move);
        Frame();
        Frame();
    }
}

TEST_F(InputLayerTest, SlowDragNeverSwipesAndOneFingerSwipesOnce) {
    input->InjectTouch(0, TouchAction::Down, {200, 100});
    Frame();
    std::string seen;
    // The threshold applies to the movement within one frame, so 20 px steps never reach 54
    // however far they add up.
    for (int i = 1; i <= 20; ++i) {  // 400 px in total, 20 px a frame
        input->InjectTouch(0, TouchAction::Move, {200, 100 + 20.f * i});
        seen += Frame();
    }
    EXPECT_EQ(seen, "");
    // The drag ended at y = 500, so this is 100 px in one frame and counts as a swipe.
    input->InjectTouch(0, TouchAction::Move, {200, 600});
    EXPECT_EQ(Frame(), "U");
    input->InjectTouch(0, TouchAction::Move, {200, 700});
    EXPECT_EQ(Frame(), "");  // its record went with the swipe
    input->InjectTouch(0, TouchAction::Up, {200, 700});
    Frame();
    input->InjectTouch(0, TouchAction::Down, {200, 100});  // begins again: a fresh record
    Frame();
    // From y = 100 to 20 is 80 px downwards, enough for a swipe now that the finger has a new
    // record.
    input->InjectTouch(0, TouchAction::Move, {200, 20});
    EXPECT_EQ(Frame(), "D");
}

TEST_F(InputLayerTest, FingersOverUiAreIgnoredAndTheGateBlocks) {
    // Only finger 1 is reported as being over the UI. Both fingers press in the tap half, so the
    // query alone explains why the first gives nothing.
    input->SetPointerOverUiQuery([](int _finger) { return _finger == 1; });
    input->InjectTouch(1, TouchAction::Down, {1500, 500});
    EXPECT_EQ(Frame(), "");
    input->InjectTouch(0, TouchAction::Down, {1600, 500});
    EXPECT_EQ(Frame(), "T");
    manager->BlockControl(true);
    input->InjectTouch(2, TouchAction::Down, {1700, 500});
    EXPECT_EQ(Frame(), "");
    // This query isn't held back by the gate; it is false because no up key is down.
    EXPECT_FALSE(manager->UIUpButtonDown());
    manager->BlockControl(false);
}

TEST_F(InputLayerTest, KeyboardAndGamepadDriveTheSameStates) {
    input->InjectKey(KeyCode::Space, true);
    EXPECT_EQ(Frame(), "T");
    EXPECT_EQ(Frame(), "");  // held: one tap only
    // The release and the next press are both queued before one frame, so Space is already up when
    // the arrow is read.
    input->InjectKey(KeyCode::Space, false);
    input->InjectKey(KeyCode::UpArrow, true);
    EXPECT_EQ(Frame(), "U");
    EXPECT_TRUE(manager->UIUpButtonDown());
    input->InjectKey(KeyCode::UpArrow, false);
    // The pad is connected before its first button press.
    input->InjectGamepadConnected(0, "pad");
    input->InjectGamepadButton(GamepadButton::DPadDown, true);
    EXPECT_EQ(Frame(), "D");
    // DPadDown is still held here. One press of A sets both the touch and the accept state, so the
    // two are queried separately after the frame.
    input->InjectGamepadButton(GamepadButton::A, true);
    engine->RunFrames(1);
    EXPECT_TRUE(manager->OnTouch());
    EXPECT_TRUE(manager->AceptarButton());
}

TEST_F(InputLayerTest, RememberedInteractionLastsAQuarterSecondOfGameTime) {
    manager->SetLastInteraction(InteractionType::JumpInteraction);
    // The limit is inclusive: exactly 0.25 s still counts, and one more step forgets it.
    engine->RunFrames(15);  // 0.25 s
    EXPECT_EQ(manager->GetLastInteraction(), InteractionType::JumpInteraction);
    engine->RunFrames(1);  // 0.2667 s
    EXPECT_EQ(manager->GetLastInteraction(), InteractionType::NullInteraciton);

    manager->SetLastInteraction(InteractionType::DownInteraction);
    Time::SetTimeScale(0.f);
    // 120 frames are 2 s of real time, but game time stands still at scale 0.
    engine->RunFrames(120);  // paused: the memory does not run out
    EXPECT_EQ(manager->GetLastInteraction(), InteractionType::DownInteraction);
    Time::SetTimeScale(1.f);
}

// The quarter second includes its boundary at every moment of a run, however long game time has been summed.
TEST_F(InputLayerTest, RememberedInteractionBoundaryHoldsAtEveryStartTime) {
    std::vector<int> forgottenAt;
    // Each round takes 16 frames plus 0 to 6 more, so the 240 starts spread over about 76 s of
    // game time. Summed floating-point time can make 15 steps come out slightly over 0.25 s at
    // some starts, and the comparison has to absorb that.
    for (int start = 0; start < 240; ++start) {
        manager->SetLastInteraction(InteractionType::JumpInteraction);
        engine->RunFrames(15);
        // Failures are collected and reported once, so a rounding problem shows how many starts it
        // hits instead of stopping at the first.
        if (manager->GetLastInteraction() != InteractionType::JumpInteraction) forgottenAt.push_back(start);
        engine->RunFrames(1);
        EXPECT_EQ(manager->GetLastInteraction(), InteractionType::NullInteraciton) << "one step later it is gone";
        engine->RunFrames(start % 7);  // move the next start along by an uneven amount
    }
    EXPECT_TRUE(forgottenAt.empty()) << forgottenAt.size() << " start times lost a tap exactly 0.25 s old";
}

TEST_F(InputLayerTest, LaterManagerKeepsTheInterpreterUnlessItSitsWithLogicGame) {
    auto interpreter = manager->m_InputObject;
    Entity* stageEntity = engine->CreateEntity("stage");
    stageEntity->AddComponent<ozla::LogicGame>();
    // This manager shares its entity with LogicGame, so the first one stays the shared instance.
    stageEntity->AddComponent<OwnInputManager>();
    engine->RunFrames(1);
    EXPECT_EQ(OwnInputManager::sharedInstance, manager);

    // On an entity of its own, the newer manager takes over. It keeps the same interpreter object,
    // and the older manager is removed.
    auto* later = engine->CreateEntity("later")->AddComponent<OwnInputManager>();
    engine->RunFrames(1);
    EXPECT_EQ(OwnInputManager::sharedInstance, later);
    EXPECT_EQ(later->m_InputObject, interpreter);
    EXPECT_EQ(engine->Find("input"), nullptr);  // its only behaviour went, so did the entity
}

TEST_F(InputLayerTest, HeldFingersAreCountedAfterTheWait) {
    auto* detector = engine->CreateEntity("debug")->AddComponent<ozla::TripleTouchDetection>();
    detector->m_Time = 0.5f;
    std::vector<int> reports;
    detector->SetAction([&](int _n) { reports.push_back(_n); });
    for (int f = 0; f < 3; ++f) input->InjectTouch(f, TouchAction::Down, {100.f + 100 * f, 100});
    // 40 frames are 0.667 s, past the 0.5 s wait, and the three fingers give one report of 3
    // rather than one per finger.
    engine->RunFrames(40);
    EXPECT_EQ(reports, (std::vector<int>{3}));
    for (int f = 0; f < 3; ++f) input->InjectTouch(f, TouchAction::Up, {100.f + 100 * f, 100});
    engine->RunFrames(2);
    input->InjectTouch(0, TouchAction::Down, {100, 100});
    // 10 frames are 0.167 s, so this finger is lifted well before the wait is over.
    engine->RunFrames(10);
    input->InjectTouch(0, TouchAction::Up, {100, 100});
    engine->RunFrames(40);
    EXPECT_EQ(reports.back(), 0);  // lifted early: 0, and the pending report is gone
    // The count of 3 must not be repeated after the first round.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 3), 1);
}

TEST_F(InputLayerTest, EveryStateAnInterpreterWritesIsTheOneItsQueryReads) {
    using Query = bool (OwnInputManager::*)() const;
    // `gated` says whether BlockControl(true) makes the query answer false while the key is down.
    struct Case {
        const char* name;
        KeyCode key;
        Query query;
        bool gated;
    };
    // Held keys for the "...ButtonDown" holds; one press frame for the rest.
    const Case cases[] = {
        {"OnTouch", KeyCode::Space, &OwnInputManager::OnTouch, true},
        {"UpInteraction", KeyCode::W, &OwnInputManager::UpInteraction, true},
        {"DownInteraction", KeyCode::S, &OwnInputManager::DownInteraction, true},
        {"Aceptar", KeyCode::Return, &OwnInputManager::AceptarButton, true},
        {"Back", KeyCode::Backspace, &OwnInputManager::BackButton, true},
        {"Options", KeyCode::P, &OwnInputManager::OptionsButton, true},
        {"UILeftInteraction", KeyCode::LeftArrow, &OwnInputManager::UILeftInteraction, true},
        {"UIRightInteraction", KeyCode::RightArrow, &OwnInputManager::UIRightInteraction, true},
        {"UILeftButtonDown", KeyCode::A, &OwnInputManager::UILeftButtonDown, true},
        {"UIRightButtonDown", KeyCode::D, &OwnInputManager::UIRightButtonDown, true},
        {"UIUpButtonDown", KeyCode::UpArrow, &OwnInputManager::UIUpButtonDown, false},
        {"UIDownButtonDown", KeyCode::DownArrow, &OwnInputManager::UIDownButtonDown, false},
        {"UIUpInteraction", KeyCode::UpArrow, &OwnInputManager::UIUpInteraction, true},
        {"UIDownInteraction", KeyCode::DownArrow, &OwnInputManager::UIDownInteraction, true},
        {"LeftTrigger", KeyCode::Q, &OwnInputManager::LeftTrigger, true},
        {"RightTrigger", KeyCode::E, &OwnInputManager::RightTrigger, true},
    };
    // Ties the table to the number of states, so adding a state without a row here fails the test.
    ASSERT_EQ(std::size(cases), ozla::kInputStateCount);
    for (const Case& c : cases) {
        for (bool blocked : {false, true}) {
            manager->BlockControl(blocked);
            input->InjectKey(c.key, true);
            engine->RunFrames(1);
            // An ungated query such as UIUpButtonDown stays true under the gate, while a gated one
            // such as OnTouch turns false.
            EXPECT_EQ((manager->*c.query)(), !(blocked && c.gated)) << c.name << (blocked ? " under the gate" : "");
            // The state is set in the interpreter even when the gate is shut, so the blocking
            // happens in the manager's queries and not where input is read.
            EXPECT_TRUE(manager->m_InputObject->GetInputState(std::string(c.name))) << c.name << " by name";
            // The release gets a frame of its own, so the next round sees a new press and not a
            // held key.
            input->InjectKey(c.key, false);
            engine->RunFrames(1);
        }
        manager->BlockControl(false);
    }
    // An unknown name answers false instead of failing, so a misspelt state name looks just like
    // an idle one.
    EXPECT_FALSE(manager->m_InputObject->GetInputState(std::string("NoSuchState")));
}
