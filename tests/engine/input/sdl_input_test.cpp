/*
 * Pushes hand-made SDL events into SDL's queue and checks what the input system makes of them. The
 * helpers fill in an event, Push queues it, and the next Frame() lets the engine pump it, so
 * results are read after a frame. The tests cover finger ids, the flip to y pointing up, key
 * mapping, mouse clicks acting as touches, focus loss, and a virtual gamepad. Two of them check
 * that device input is kept out while a replay plays. The last one checks the language taken from
 * SDL at start-up.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "engine/input/replay.hpp"
#include "engine/platform/screen.hpp"
#include "input_fixture.hpp"

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

// The real device path: SDL events go through the engine's event pump into the input system.
class SdlInput : public ozla_test::InputFixture {
protected:
    // Switches devices on, unlike the base fixture. The queue is flushed after the engine is up,
    // so events from start-up do not mix with those a test pushes.
    void SetUp() override {
        Reset(engine::InputSettings{.useDevices = true});
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_EVENTS));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Clears the borrowed pointer first, as the engine owns the system it points to.
    void TearDown() override {
        m_input = nullptr;
        m_engine.reset();
    }
    // SDL copies the event, so passing a local one is fine. A result of 1 means it was queued; 0
    // would mean that a filter dropped it.
    static void Push(SDL_Event _e) { ASSERT_EQ(SDL_PushEvent(&_e), 1) << SDL_GetError(); }
    // Positions are fractions of the window from 0 to 1, with y counted from the top as SDL does.
    static void Finger(Uint32 _type, SDL_TouchID _touch, SDL_FingerID _finger, float _x, float _y) {
        SDL_Event e{};
        e.type = _type;
        e.tfinger.touchId = _touch;
        e.tfinger.fingerId = _finger;
        e.tfinger.x = _x;
        e.tfinger.y = _y;
        Push(e);
    }
    // The key code follows the keyboard layout and the scancode the physical place, so a test can
    // make the two disagree. A non-zero repeat marks auto-repeat.
    static void Key(Uint32 _type, SDL_Keycode _sym, SDL_Scancode _code, Uint8 _repeat = 0) {
        SDL_Event e{};
        e.type = _type;
        e.key.keysym.sym = _sym;
        e.key.keysym.scancode = _code;
        e.key.repeat = _repeat;
        Push(e);
    }
    // Positions are in pixels from the top. The last parameter names the source mouse, and
    // SDL_TOUCH_MOUSEID marks a click that SDL made from a touch.
    static void MouseButton(Uint32 _type, Uint8 _button, int _x, int _y, Uint32 _which = 0) {
        SDL_Event e{};
        e.type = _type;
        e.button.button = _button;
        e.button.x = _x;
        e.button.y = _y;
        e.button.which = _which;
        Push(e);
    }
};

TEST_F(SdlInput, FingersBecomeSmallIdsInPixelsWithYUp) {
    Finger(SDL_FINGERDOWN, 7, 1001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 7, 1002, 0.75f, 0.5f);
    // SDL's own copies of touches as mouse events, and of mouse clicks as touches, are not new fingers.
    Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // x is 0.25 * 1920 = 480. SDL's y runs down, so it becomes (1 - 0.25) * 1080 = 810.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(480, 810));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(1440, 540));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::touchSupported());

    // The first finger lifts and a new one takes its id within the same frame: Ended now, Began next frame.
    Finger(SDL_FINGERMOTION, 7, 1002, 0.75f, 0.25f);
    Finger(SDL_FINGERUP, 7, 1001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 7, 1003, 0.5f, 1.f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // Finger 1 went from y 0.5 to 0.25, which is 540 to 810 pixels from the bottom, so it moved up
    // by 270.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(0, 270));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // GetTouch takes a place in the list, not a finger id. The new finger reuses id 0 but is now
    // listed after finger 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // y = 1 is the bottom edge in SDL and becomes 0 here.
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(960, 0));
}

TEST_F(SdlInput, KeysMapToOurCodes) {
    Key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
    // The system's back key has to arrive as Escape, so a game needs to handle just one of them.
    Key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
    Key(SDL_KEYDOWN, 0x0444, SDL_SCANCODE_Q);  // a Cyrillic layout: the letter comes from the key's place
    Key(SDL_KEYDOWN, SDLK_F13, SDL_SCANCODE_F13);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    // Auto-repeat after the release must not press the key again.
    Key(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE);
    Key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, 1);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    // One more frame shows that the repeat was dropped and not merely held back behind the
    // release.
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(SdlInput, MouseInWindowPointsWithYUp) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 80;
    Push(move);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 80);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 80);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 100, 80);
    Frame();
    // Mouse events come in pixels, so the flip is 1080 - 80 = 1000.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 1000));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL numbers the right button 3 and the middle one 2; here the right button is 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Three buttons went down but there is one touch: the left button acts as a finger and the
    // others add none.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 1000));
    // A real finger arriving while the mouse holds finger 0 gets the next id.
    Finger(SDL_FINGERDOWN, 3, 55, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(SdlInput, FocusLossCancelsAndLateLiftsAreHarmless) {
    Finger(SDL_FINGERDOWN, 7, 1, 0.1f, 0.1f);
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // SDL still reports the lifted finger after the cancel. These events must not bring the touch
    // back or end it a second time.
    Finger(SDL_FINGERMOTION, 7, 1, 0.2f, 0.1f);
    Finger(SDL_FINGERUP, 7, 1, 0.2f, 0.1f);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The same SDL finger id going down again starts a new touch, so the cancel has not blocked
    // it.
    Finger(SDL_FINGERDOWN, 7, 1, 0.3f, 0.1f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(SdlInput, DeviceInputWaitsWhileAReplayPlays) {
    engine::Replay r;
    // Has no events, just a length, so playback takes up exactly the two frames run below.
    r.SetEndFrame(2);
    m_input->StartPlayback(r);
    Finger(SDL_FINGERDOWN, 7, 1, 0.1f, 0.1f);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Frame();
    EXPECT_FALSE(m_input->isPlaying());
    // The first finger went down during the replay and is still down as far as SDL knows. A count
    // of 1 afterwards means that its press was dropped and not saved for later.
    Finger(SDL_FINGERDOWN, 7, 2, 0.1f, 0.1f);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(SdlInput, APressDuringAReplayIsNotedButNotApplied) {
    engine::Replay r;
    // Long enough that the single frame run for each row can't end the playback.
    r.SetEndFrame(50);
    // Moves and lifts are no press; each kind of press is.
    struct Row {
        const char* what;
        std::function<void()> push;
        bool press;
    };
    const Row rows[] = {
        {"mouse move", [] {
             SDL_Event e{};
             e.type = SDL_MOUSEMOTION;
             e.motion.x = 10;
             Push(e);
         }, false},
        {"key lifted", [] { Key(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q); }, false},
        {"key", [] { Key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q); }, true},
        {"escape", [] { Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }, true},
        {"finger", [] { Finger(SDL_FINGERDOWN, 7, 1, 0.5f, 0.5f); }, true},
        {"click", [] { MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_input->StartPlayback(r);
        EXPECT_FALSE(m_input->devicePressedDuringPlayback()) << "a new playback starts clean";
        row.push();
        // The note is made when the engine pumps the event, so the answer is read after the frame.
        Frame();
        EXPECT_EQ(m_input->devicePressedDuringPlayback(), row.press);
        EXPECT_FALSE(Input::anyKeyDown());
        EXPECT_EQ(Input::touchCount(), 0) << "the replay still owns the input";
        // Stopping, flushing and running an idle frame separates the rows, so a press from one
        // can't reach the next.
        m_input->StopPlayback();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Frame();
    }
}

TEST_F(SdlInput, VirtualGamepadHotPlugButtonsAndStick) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declares the full standard set of axes and buttons, so the constants used below are valid
    // indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Ozla Test Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    // A negative result means that SDL can't create virtual joysticks here. That says nothing
    // about the input system, so the test is skipped and not failed.
    if (device < 0) GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    // The test opens a handle of its own, because the virtual state is set through an open
    // joystick.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    Frame();
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Ozla Test Pad"});

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // SDL's vertical axis is negative upwards and reaches -32768, so this is nearly full tilt up
    // and counts as a press of LeftStickUp.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown(GamepadButton::A, 0));
    EXPECT_TRUE(Input::GetButtonDown(GamepadButton::LeftStickUp, 0));
    // Between the press and release thresholds the stick stays pressed.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -14000);
    Frame();
    EXPECT_TRUE(Input::GetButton(GamepadButton::LeftStickUp));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp(GamepadButton::LeftStickUp));

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    Frame();
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    // The button was still down when the pad was detached, so this release comes from the
    // unplugging.
    EXPECT_TRUE(Input::GetButtonUp(GamepadButton::A));
}

TEST(SdlLanguage, DeviceLanguageIsTakenAtStartUp) {
    // Set before the engine exists, since the language is read while it starts.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "de_DE,en_US");
    // Starts from a different language, so "de" can only have come from start-up. It also shows
    // that the first entry wins and that the region is cut off.
    engine::Application::SetSystemLanguage("en");
    {
        engine::Engine e(ozla_test::HeadlessConfig());
        e.AddSystem(std::make_unique<engine::InputSystem>());
        EXPECT_EQ(engine::Application::systemLanguage(), "de");
    }
    // Hint and language belong to the whole process, so they are set again for the tests that run
    // after this one.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "");
    engine::Application::SetSystemLanguage("en");
}

}  // namespace
