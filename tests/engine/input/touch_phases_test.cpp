/*
 * Plays scripted touches, mouse clicks, keys and a focus loss into the input system and checks
 * what the static Input calls return frame by frame. TouchPhases::Run handles pure touch scripts
 * as tables of steps, while tests that also look at tap counts, buttons or keys inject by hand.
 * Steps build on one another, since a finger put down stays down until a later event lifts it.
 * Many expected values rest on one rule: a finger shows one edge per frame, and its later events
 * wait for following frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input_fixture.hpp"

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::TouchAction;
using engine::TouchPhase;
using ozla_test::InputFixture;

struct Act {
    int finger;
    TouchAction action;
    glm::vec2 at;
};
struct Seen {
    int finger;
    TouchPhase phase;
    glm::vec2 at;
    glm::vec2 delta;
};
struct Step {
    std::vector<Act> acts;  // injected before the frame
    std::vector<Seen> seen;  // the frame's touches, in order
};

class TouchPhases : public InputFixture {
protected:
    // ASSERT_EQ leaves this function with a bare return, so it has to be void. A wrong touch count
    // ends the script before GetTouch is asked for an index that may not exist, but the calling
    // test carries on.
    void Run(const std::vector<Step>& _steps) {
        for (std::size_t f = 0; f < _steps.size(); ++f) {
            for (const Act& a : _steps[f].acts) m_input->InjectTouch(a.finger, a.action, a.at);
            Frame();
            SCOPED_TRACE("frame " + std::to_string(f));
            ASSERT_EQ(Input::touchCount(), static_cast<int>(_steps[f].seen.size()));
            for (std::size_t i = 0; i < _steps[f].seen.size(); ++i) {
                const Seen& want = _steps[f].seen[i];
                const engine::Touch got = Input::GetTouch(static_cast<int>(i));
                EXPECT_EQ(got.fingerId, want.finger) << "touch " << i;
                EXPECT_EQ(got.phase, want.phase) << "touch " << i;
                // Exact float comparison works because the scripts use small whole numbers, whose
                // differences carry no rounding error.
                EXPECT_EQ(got.position, want.at) << "touch " << i;
                EXPECT_EQ(got.deltaPosition, want.delta) << "touch " << i;
            }
        }
    }
};

TEST_F(TouchPhases, TwoFingersThroughEveryPhase) {
    using enum TouchAction;
    using enum TouchPhase;
    // Touches are listed in the order the fingers went down, not in event order: in the second
    // step finger 1's Down is injected before finger 0's Move, yet finger 0 comes first. A lift
    // carries its own movement, so finger 1 going from 500 to 505 ends with a delta of 5.
    Run({
        {{{0, Down, {100, 100}}}, {{0, Began, {100, 100}, {0, 0}}}},
        {{{1, Down, {500, 500}}, {0, Move, {110, 100}}}, {{0, Moved, {110, 100}, {10, 0}}, {1, Began, {500, 500}, {0, 0}}}},
        {{}, {{0, Stationary, {110, 100}, {0, 0}}, {1, Stationary, {500, 500}, {0, 0}}}},
        // Several moves in one frame collapse into one; the delta is against last frame's position.
        {{{0, Move, {120, 90}}, {0, Move, {130, 80}}, {1, Up, {505, 500}}}, {{0, Moved, {130, 80}, {20, -20}}, {1, Ended, {505, 500}, {5, 0}}}},
        // Moving away and back within a frame is no movement.
        {{{0, Move, {140, 80}}, {0, Move, {130, 80}}}, {{0, Stationary, {130, 80}, {0, 0}}}},
        {{{0, Cancel, {131, 80}}}, {{0, Canceled, {131, 80}, {1, 0}}}},
        {{}, {}},
        // Moves and lifts of fingers that are not down carry nothing.
        {{{3, Move, {1, 1}}, {3, Up, {1, 1}}}, {}},
    });
}

TEST_F(TouchPhases, FastTapsAreSpreadOverFramesNotLost) {
    using enum TouchAction;
    using enum TouchPhase;
    // Events wait per finger: finger 0's four events take four frames, while finger 1's Down,
    // injected after them, shows at once. When finger 0 ends it leaves the list, so its second tap
    // is listed behind finger 1.
    Run({
        // Down and up between two frames: Began now, Ended next frame.
        {{{0, Down, {10, 10}}, {0, Up, {12, 10}}}, {{0, Began, {10, 10}, {0, 0}}}},
        {{}, {{0, Ended, {12, 10}, {2, 0}}}},
        {{}, {}},
        // Two whole taps of one finger and a press of another, all in one frame: one edge per finger per frame.
        {{{0, Down, {50, 50}}, {0, Up, {50, 50}}, {0, Down, {52, 50}}, {0, Up, {52, 50}}, {1, Down, {900, 50}}},
         {{0, Began, {50, 50}, {0, 0}}, {1, Began, {900, 50}, {0, 0}}}},
        {{}, {{0, Ended, {50, 50}, {0, 0}}, {1, Stationary, {900, 50}, {0, 0}}}},
        {{}, {{1, Stationary, {900, 50}, {0, 0}}, {0, Began, {52, 50}, {0, 0}}}},
        {{{1, Up, {900, 50}}}, {{1, Ended, {900, 50}, {0, 0}}, {0, Ended, {52, 50}, {0, 0}}}},
        {{}, {}},
    });
}

TEST_F(TouchPhases, QuickSwipeWithinTheFirstFrameKeepsItsMovement) {
    using enum TouchAction;
    using enum TouchPhase;
    // The press reports 500 although the finger is already at 640. The next delta counts from that
    // reported 500, giving 700 - 500 = 200 rather than the 60 since the last move, so the deltas
    // add up to the whole swipe.
    Run({
        {{{0, Down, {100, 500}}, {0, Move, {100, 560}}, {0, Move, {100, 640}}}, {{0, Began, {100, 500}, {0, 0}}}},
        {{{0, Move, {100, 700}}}, {{0, Moved, {100, 700}, {0, 200}}}},
        {{{0, Up, {100, 700}}}, {{0, Ended, {100, 700}, {0, 0}}}},
    });
}

TEST_F(TouchPhases, LiftAndPressOfOneHeldFingerInOneFrame) {
    using enum TouchAction;
    using enum TouchPhase;
    // The second press starts a fresh touch, so the jump from 20 to 800 never appears as a delta;
    // only the move from 800 to 810 does.
    Run({
        {{{0, Down, {10, 10}}}, {{0, Began, {10, 10}, {0, 0}}}},
        // The finger lifts and the same id goes down elsewhere before the next frame.
        {{{0, Move, {20, 10}}, {0, Up, {20, 10}}, {0, Down, {800, 600}}, {0, Move, {810, 600}}}, {{0, Ended, {20, 10}, {10, 0}}}},
        // Began shows where the finger went down; the move made in that frame is next frame's delta.
        {{}, {{0, Began, {800, 600}, {0, 0}}}},
        {{}, {{0, Moved, {810, 600}, {10, 0}}}},
        {{}, {{0, Stationary, {810, 600}, {0, 0}}}},
    });
}

TEST_F(TouchPhases, QuickSecondTapNearTheFirstCountsTwo) {
    m_input->InjectTouch(0, TouchAction::Down, {300, 300});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    m_input->InjectTouch(0, TouchAction::Up, {300, 300});
    Frame();
    // About 5.4 units from the first tap and one frame after its release, near enough in place and
    // time to continue the series.
    m_input->InjectTouch(0, TouchAction::Down, {305, 302});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    m_input->InjectTouch(0, TouchAction::Up, {305, 302});
    Frame();
    m_engine->RunFrames(30);  // half a second: too late for a multi-tap
    m_input->InjectTouch(0, TouchAction::Down, {305, 302});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.f);
    Frame();
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 1.f / 60.f, 1e-6);
}

TEST_F(TouchPhases, LeftMouseButtonDrivesFingerZero) {
    // Where touches is 0, the phase, at and delta columns are fillers, since the loop compares
    // them only when a touch is expected.
    struct Row {
        const char* what;
        int touches;
        TouchPhase phase;
        glm::vec2 at, delta;
        bool held, down, up;
    };
    using enum TouchPhase;
    // The rows run in order on one input state: the drag needs the button held from the row
    // before, and its delta of 20 is 30 - 10.
    const Row rows[] = {
        {"move without button", 0, Began, {}, {}, false, false, false},
        {"left down", 1, Began, {10, 20}, {0, 0}, true, true, false},
        {"drag", 1, Moved, {30, 20}, {20, 0}, true, false, false},
        {"hold still", 1, Stationary, {30, 20}, {0, 0}, true, false, false},
        {"left up", 1, Ended, {35, 25}, {5, 5}, false, false, true},
        {"right click makes no touch", 0, Began, {}, {}, false, false, false},
    };
    for (const Row& r : rows) {
        // With a std::string, == compares text instead of pointers. The name picks the event to
        // inject, so renaming a row without its if leaves that frame without input, as it is for
        // "hold still".
        const std::string what = r.what;
        if (what == "move without button") m_input->InjectMouseMove({10, 20});
        if (what == "left down") m_input->InjectMouseButton(0, true, {10, 20});
        if (what == "drag") m_input->InjectMouseMove({30, 20});
        if (what == "left up") m_input->InjectMouseButton(0, false, {35, 25});
        if (what == "right click makes no touch") m_input->InjectMouseButton(1, true, {40, 40});
        Frame();
        SCOPED_TRACE(r.what);
        ASSERT_EQ(Input::touchCount(), r.touches);
        if (r.touches) {
            EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
            EXPECT_EQ(Input::GetTouch(0).phase, r.phase);
            EXPECT_EQ(Input::GetTouch(0).position, r.at);
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, r.delta);
        }
        EXPECT_EQ(Input::GetMouseButton(0), r.held);
        EXPECT_EQ(Input::GetMouseButtonDown(0), r.down);
        EXPECT_EQ(Input::GetMouseButtonUp(0), r.up);
    }
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(40, 40));
}

TEST_F(TouchPhases, ClickWithinOneFrameIsDownThenUp) {
    m_input->InjectMouseButton(0, true, {5, 5});
    m_input->InjectMouseButton(0, false, {5, 5});
    m_input->InjectMouseMove({50, 5});  // waits behind the release
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The move is held back along with the release, so the pointer stays at the click until the
    // next frame delivers both.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(5, 5));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 5));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(TouchPhases, FocusLossCancelsTouchesAndReleasesEverything) {
    m_input->InjectTouch(0, TouchAction::Down, {10, 10});
    m_input->InjectKey(KeyCode::Space, true);
    m_input->InjectGamepadButton(GamepadButton::A, true, 0);
    m_input->InjectMouseButton(1, true, {0, 0});
    Frame();
    // A finger that goes down in the same frame as the loss still shows Began first.
    m_input->InjectTouch(1, TouchAction::Down, {20, 20});
    m_input->InjectFocusLost();
    Frame();
    // The loss hits both fingers, but finger 1 has spent this frame's edge on Began, so its
    // Canceled comes one frame later. The key and the buttons were already down and release at
    // once.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonUp(GamepadButton::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger 0 has left the list, so index 0 is now finger 1; an index and a fingerId are not
    // interchangeable.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKey());
}

}  // namespace
