#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

/// Kinds of raw input the frame state is built from.
enum class InputEventType : std::uint8_t {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseMove,
    MouseDown,
    MouseUp,
    KeyDown,
    KeyUp,
    PadDown,
    PadUp,
    PadConnected,
    PadDisconnected,
    FocusLost,
};

/// Limits shared by devices, injection and replay files.
inline constexpr int kMaxFingers = 32;
inline constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle
inline constexpr int kMaxGamepads = 8;
inline constexpr std::size_t kMaxGamepadNameLength = 128;

/// One raw input event; devices, injection and replays all produce these, and the input system queues them
/// until the next frame begins.
struct InputEvent {
    InputEventType type = InputEventType::FocusLost;
    /// Finger id, mouse button, KeyCode value or gamepad slot, by type.
    int id = 0;
    /// GamepadButton value for PadDown/PadUp.
    int button = 0;
    /// Pixels, y up; for touch and mouse events.
    glm::vec2 position{0.f};
    /// Gamepad name for PadConnected.
    std::string name;

    bool operator==(const InputEvent&) const = default;

    /// A TouchDown/Move/Up/Cancel event of `_finger`.
    static InputEvent Touch(InputEventType _type, int _finger, glm::vec2 _position) { return {_type, _finger, 0, _position, {}}; }
    /// A MouseMove/Down/Up event; `_button` 0 left, 1 right, 2 middle (ignored for moves).
    static InputEvent Mouse(InputEventType _type, int _button, glm::vec2 _position) { return {_type, _button, 0, _position, {}}; }
    /// A KeyDown/KeyUp event; `_key` is a KeyCode value.
    static InputEvent Key(bool _down, int _key) { return {_down ? InputEventType::KeyDown : InputEventType::KeyUp, _key, 0, {}, {}}; }
    /// A PadDown/PadUp event of pad slot `_pad`; `_button` is a GamepadButton value.
    static InputEvent Pad(bool _down, int _pad, int _button) {
        return {_down ? InputEventType::PadDown : InputEventType::PadUp, _pad, _button, {}, {}};
    }
};

/// True when the event's ids and values are inside the limits above and the key/button enums, positions are finite,
/// and a pad name is 1 to kMaxGamepadNameLength printable bytes without leading or trailing blanks.
bool IsValidInputEvent(const InputEvent& _event);
/// The pad-name part of IsValidInputEvent.
bool IsValidGamepadName(std::string_view _name);

}  // namespace engine
