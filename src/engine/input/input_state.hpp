#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch.hpp"

namespace engine {

/// The input of one frame, built from the raw events gathered since the previous frame.
/// Every control (finger, key, mouse button, gamepad button) shows at most one edge per frame: an event that would
/// make a second edge, and every later event of that control, waits for the next frame. So a tap that begins and
/// lifts between two frames is Began this frame and Ended the next, and a key tapped that fast is down one frame
/// and up the next; nothing is lost. Moves of a finger in the frame it began wait too, so Began shows where it went
/// down and the movement arrives as the next frame's delta. Pure logic, no devices: the input system and the tests
/// drive it.
class InputState {
public:
    InputState();

    /// Starts a new frame at real time `_now` (seconds): drops touches that ended last frame, clears the edges,
    /// then applies the events held over from last frame followed by `_events`, in order.
    void Advance(const std::vector<InputEvent>& _events, double _now);
    /// Forgets everything (touches, held keys and buttons, pads, held-over events) without reporting edges.
    void Clear();

    /// This frame's touches in the order their fingers went down.
    const std::vector<Touch>& touches() const { return m_touches; }
    glm::vec2 mousePosition() const { return m_mousePosition; }
    /// `_button` 0 left, 1 right, 2 middle; out of range answers false.
    bool MouseButton(int _button) const;
    bool MouseButtonDown(int _button) const;
    bool MouseButtonUp(int _button) const;
    bool Key(KeyCode _key) const;
    bool KeyDown(KeyCode _key) const;
    bool KeyUp(KeyCode _key) const;
    bool anyKey() const { return m_keys.any(); }
    bool anyKeyDown() const { return m_keysDown.any(); }
    /// The window lost the focus (or the app went to the background) this frame.
    bool focusLost() const { return m_focusLost; }
    /// `_pad` -1 means any pad; other values out of range answer false.
    bool Button(GamepadButton _button, int _pad = -1) const;
    bool ButtonDown(GamepadButton _button, int _pad = -1) const;
    bool ButtonUp(GamepadButton _button, int _pad = -1) const;
    /// Names of the connected pads, by slot.
    std::vector<std::string> gamepadNames() const;
    /// Events waiting for a later frame (see the class comment).
    std::size_t heldOverCount() const { return m_heldOver.size(); }

    /// Most events that may wait for later frames; beyond it further ones are dropped with a warning.
    static constexpr std::size_t kMaxHeldOver = 4096;

private:
    bool m_focusLost = false;
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    static constexpr std::size_t kButtons = static_cast<std::size_t>(GamepadButton::Count);
    using KeyBits = std::bitset<kKeys>;
    using ButtonBits = std::bitset<kButtons>;

    struct Finger {
        Touch touch;
        glm::vec2 frameStart{0.f};
        glm::vec2 beganAt{0.f};
        double beganTime = 0.0;
        double lastChange = 0.0;
        bool fromMouse = false;
    };
    struct Pad {
        bool connected = false;
        std::string name;
        ButtonBits held, down, up;
    };

    void Process(const InputEvent& _event);
    bool HoldOver(const InputEvent& _event);
    void ApplyTouch(InputEventType _type, int _finger, glm::vec2 _position, bool _fromMouse);
    void ApplyMouse(const InputEvent& _event);
    void ApplyPad(const InputEvent& _event);
    void ApplyFocusLost();
    Finger* FindFinger(int _finger);
    void Finish();

    // Controls are packed ints: kind in the high bits, id below.
    static int FingerControl(int _finger) { return (1 << 20) | _finger; }
    static int MouseControl(int _button) { return (2 << 20) | _button; }
    static int MousePositionControl() { return 3 << 20; }
    static int KeyControl(int _key) { return (4 << 20) | _key; }
    static int PadControl(int _pad, int _button) { return (5 << 20) | (_pad << 8) | _button; }
    static bool Contains(const std::vector<int>& _set, int _control);

    double m_now = 0.0;
    std::vector<Finger> m_fingers;
    std::vector<Touch> m_touches;
    glm::vec2 m_mousePosition{0.f};
    std::array<bool, kMouseButtons> m_mouse{}, m_mouseDown{}, m_mouseUp{};
    KeyBits m_keys, m_keysDown, m_keysUp;
    std::array<Pad, kMaxGamepads> m_pads;

    std::vector<InputEvent> m_heldOver;
    std::vector<InputEvent> m_work;
    std::vector<int> m_edged;    // controls that already changed this frame
    std::vector<int> m_blocked;  // controls with an event waiting; their later events must wait too

    // Multi-tap bookkeeping: the last tap that lifted.
    double m_lastTapEnd = -1e9;
    glm::vec2 m_lastTapAt{0.f};
    int m_lastTapCount = 0;
};

}  // namespace engine
