/*
 * Drives keys, pad buttons and bad injections through the input system and reads the outcome from
 * the static Input facade. Injected events wait in a queue until Frame() applies them, so a test
 * injects first, runs a frame and then asks. A second change to the same button waits for a later
 * frame, which keeps short taps visible. Other tests cover the facade with no input system behind
 * it, the pointer-over-UI query and the name tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "input_fixture.hpp"

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using ozla_test::InputFixture;

// Bundles the three answers about one key, so a row is compared as a whole and a failure shows the
// full state.
struct Edge {
    bool held, down, up;
    bool operator==(const Edge&) const = default;
};
// GoogleTest finds this operator through the type's namespace and uses it to print both sides of a
// failed comparison.
std::ostream& operator<<(std::ostream& _o, const Edge& _e) { return _o << "{held " << _e.held << ", down " << _e.down << ", up " << _e.up << "}"; }

using Buttons = InputFixture;

TEST_F(Buttons, KeyEdgesFrameByFrame) {
    struct Row {
        std::vector<bool> presses;  // injected before the frame, in order (true = down)
        Edge space;
    };
    // The rows are one continuous session: each starts from the state the row before it left, so
    // they can't be reordered. The double tap queues four changes, and they take four frames to
    // play out: down, up, down, up.
    const Row rows[] = {
        {{true}, {true, true, false}},
        {{}, {true, false, false}},
        {{true}, {true, false, false}},  // a second press while held is no new edge
        {{false}, {false, false, true}},
        {{}, {false, false, false}},
        {{false}, {false, false, false}},  // a release of a key not held is nothing
        {{true, false}, {true, true, false}},  // tapped between two frames: down now,
        {{}, {false, false, true}},           // up next frame
        {{true, false, true, false}, {true, true, false}},  // two taps: one edge per frame, none lost
        {{}, {false, false, true}},
        {{}, {true, true, false}},
        {{}, {false, false, true}},
        {{}, {false, false, false}},
    };
    for (std::size_t f = 0; f < std::size(rows); ++f) {
        for (bool down : rows[f].presses) m_input->InjectKey(KeyCode::Space, down);
        Frame();
        EXPECT_EQ((Edge{Input::GetKey(KeyCode::Space), Input::GetKeyDown(KeyCode::Space), Input::GetKeyUp(KeyCode::Space)}), rows[f].space)
            << "frame " << f;
        // A key that gets no events must stay untouched by the traffic on Space.
        EXPECT_FALSE(Input::GetKey(KeyCode::Return)) << "frame " << f;
    }
}

TEST_F(Buttons, KeysAreIndependent) {
    // The release of A waits for the next frame, but the press of F12 queued behind it still lands
    // in this one. Holding back is per key and does not block the queue.
    m_input->InjectKey(KeyCode::A, true);
    m_input->InjectKey(KeyCode::A, false);
    m_input->InjectKey(KeyCode::F12, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F12));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::F12));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F12));
    // A release does not count as a key going down, while anyKey still reports F12 as held.
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(Buttons, GamepadButtonsPerPadAndAnyPad) {
    m_input->InjectGamepadConnected(0, "Pad Zero");
    m_input->InjectGamepadConnected(1, "Pad One");
    m_input->InjectGamepadButton(GamepadButton::A, true, 1);
    Frame();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad Zero", "Pad One"}));
    // Without a pad number the question covers any pad, so the press on pad 1 answers it. With a
    // number it is about that slot.
    EXPECT_TRUE(Input::GetButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetButton(GamepadButton::A, 1));
    EXPECT_FALSE(Input::GetButton(GamepadButton::A, 0));
    EXPECT_FALSE(Input::GetButton(GamepadButton::B));
    // Unplugging a pad releases what it held and takes its name off the list.
    m_input->InjectGamepadDisconnected(1);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp(GamepadButton::A, 1));
    EXPECT_FALSE(Input::GetButton(GamepadButton::A));
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad Zero"}));
    // A press and an unplug between two frames: the press is seen, the release follows.
    m_input->InjectGamepadButton(GamepadButton::LeftStickUp, true, 0);
    m_input->InjectGamepadDisconnected(0);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown(GamepadButton::LeftStickUp));
    // The unplugging is held back along with the release it causes, so the name stays listed for
    // the frame that shows the press.
    EXPECT_EQ(Input::GetJoystickNames().size(), 1u);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp(GamepadButton::LeftStickUp));
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    // A slot number out of range answers false instead of failing.
    EXPECT_FALSE(Input::GetButton(GamepadButton::A, 99));
}

TEST_F(Buttons, InvalidInjectionsAreLoggedAndDropped) {
    // The capture has to exist before the injections, since the warnings come from those calls and
    // not from the frame.
    engine::LogCapture log;
    // Finger ids run from 0 to kMaxFingers - 1, so this is the first one refused. Each of the six
    // calls breaks one rule and gives one warning.
    m_input->InjectTouch(engine::kMaxFingers, engine::TouchAction::Down, {1, 1});
    m_input->InjectTouch(0, engine::TouchAction::Down, {std::nanf(""), 1});
    m_input->InjectKey(KeyCode::None, true);
    m_input->InjectGamepadButton(GamepadButton::A, true, 8);
    m_input->InjectGamepadConnected(0, "");
    m_input->InjectMouseButton(5, true, {1, 1});
    EXPECT_EQ(m_input->queuedCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 6);
    Frame();
    // The refused click carried the point 1,1. The mouse still at 0,0 shows that no part of a
    // dropped event is applied.
    EXPECT_EQ(ozla_test::DescribeFrame(), "mouse@0,0 m0 m1 m2");
}

TEST(InputFacade, AnswersEmptyValuesWithoutEngineOrSystem) {
    auto check = [] {
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_FALSE(Input::touchSupported());
        EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
        EXPECT_EQ(Input::mousePosition(), glm::vec2(0.f));
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_FALSE(Input::GetKey(KeyCode::A));
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
        EXPECT_FALSE(Input::GetButton(GamepadButton::A));
        EXPECT_TRUE(Input::GetJoystickNames().empty());
        EXPECT_FALSE(Input::IsPointerOverUi(0));
        // With no input system there is nothing to hold the query: setting it is harmless and the
        // answer stays false.
        Input::SetPointerOverUiQuery([](int) { return true; });
        EXPECT_FALSE(Input::IsPointerOverUi(0));
    };
    // Relies on earlier tests having destroyed their engines, as Current() is shared by the whole
    // process.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    check();
    // The second round has a running engine but no InputSystem added, which must give the same
    // empty answers.
    engine::Engine bare(ozla_test::HeadlessConfig());
    bare.RunFrames(1);
    check();
}

TEST_F(Buttons, PointerOverUiAsksTheInstalledQuery) {
    EXPECT_FALSE(Input::IsPointerOverUi(0));
    Input::SetPointerOverUiQuery([](int _finger) { return _finger == 0; });
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    EXPECT_FALSE(Input::IsPointerOverUi(1));
    // An empty function removes the query and brings back the answer false.
    Input::SetPointerOverUiQuery({});
    EXPECT_FALSE(Input::IsPointerOverUi(0));
}

TEST(KeyNames, RoundTripEveryCode) {
    // Keys start at 1 and buttons at 0, because "None" has no way back from its name to a key
    // code.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(static_cast<KeyCode>(k))), static_cast<KeyCode>(k)) << k;
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        EXPECT_EQ(engine::GamepadButtonFromName(engine::GamepadButtonName(static_cast<GamepadButton>(b))), static_cast<GamepadButton>(b)) << b;
    EXPECT_EQ(engine::KeyFromName("None"), std::nullopt);
    // Names are matched with their case, so "space" does not find Space.
    EXPECT_EQ(engine::KeyFromName("space"), std::nullopt);
}

}  // namespace
