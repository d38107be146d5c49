#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/input/key_code.hpp"
#include "engine/input/touch.hpp"

namespace engine {

class InputSystem;

/// The frame's input, as game code reads it. Reads the current engine's InputSystem; with no engine or no input
/// system every query answers its empty value (no touches, nothing held, position zero, no gamepads).
/// Values change only when a frame begins, so every reader within one frame sees the same input.
class Input {
public:
    /// The input system of the current engine, or null.
    static InputSystem* system();

    /// Whether the device has a touch screen.
    static bool touchSupported();
    /// Fingers seen this frame, including those that lifted or were cancelled this frame.
    static int touchCount();
    /// Touch `_index` (0 to touchCount()-1) in the order the fingers went down; out of range answers a Touch with
    /// fingerId -1 and logs a warning.
    static Touch GetTouch(int _index);
    /// All of this frame's touches.
    static const std::vector<Touch>& touches();

    /// Mouse position in pixels, y up from the bottom of the screen.
    static glm::vec2 mousePosition();
    /// Button `_button` (0 left, 1 right, 2 middle) is held. The left button also drives finger 0.
    static bool GetMouseButton(int _button);
    /// The button went down this frame.
    static bool GetMouseButtonDown(int _button);
    /// The button went up this frame.
    static bool GetMouseButtonUp(int _button);

    /// The key is held.
    static bool GetKey(KeyCode _key);
    /// The key went down this frame.
    static bool GetKeyDown(KeyCode _key);
    /// The key went up this frame.
    static bool GetKeyUp(KeyCode _key);
    /// Some key is held.
    static bool anyKey();
    /// Some key went down this frame.
    static bool anyKeyDown();
    /// The window lost the focus or the app went to the background this frame.
    static bool focusLostThisFrame();

    /// The button is held on pad `_pad`, or on any pad when `_pad` is -1.
    static bool GetButton(GamepadButton _button, int _pad = -1);
    /// The button went down this frame (on `_pad`, or on any pad).
    static bool GetButtonDown(GamepadButton _button, int _pad = -1);
    /// The button went up this frame (on `_pad`, or on any pad).
    static bool GetButtonUp(GamepadButton _button, int _pad = -1);
    /// Names of the connected gamepads, by slot.
    static std::vector<std::string> GetJoystickNames();

    /// Lets the UI toolkit answer whether a finger is over a UI element; needs an input system (logged otherwise).
    static void SetPointerOverUiQuery(std::function<bool(int)> _query);
    /// Whether finger `_fingerId` (0 is also the mouse) is over a UI element; false when no query is set.
    static bool IsPointerOverUi(int _fingerId);
};

}  // namespace engine
