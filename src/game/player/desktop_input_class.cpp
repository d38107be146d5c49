#include "game/player/desktop_input_class.hpp"

#include <initializer_list>
#include <string>

#include "engine/input/input.hpp"

namespace ozla {

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

bool AnyKeyDown(std::initializer_list<KeyCode> _keys) {
    for (KeyCode k : _keys)
        if (Input::GetKeyDown(k)) return true;
    return false;
}
bool AnyKeyHeld(std::initializer_list<KeyCode> _keys) {
    for (KeyCode k : _keys)
        if (Input::GetKey(k)) return true;
    return false;
}

// Built once: the per-frame map updates must not build key strings (no allocation in steady play).
const std::string kButtonStates[] = {"Aceptar",          "Back",           "Options",         "UILeftInteraction", "UIRightInteraction",
                                     "UILeftButtonDown", "UIRightButtonDown", "UIUpButtonDown", "UIDownButtonDown",  "UIUpInteraction",
                                     "UIDownInteraction", "LeftTrigger",    "RightTrigger"};
const std::string kOnTouch = "OnTouch", kUp = "UpInteraction", kDown = "DownInteraction";

}  // namespace

void DesktopInputClass::ResetInputMap() {
    AndroidInputClass::ResetInputMap();
    for (const std::string& s : kButtonStates) m_InputMap[s] = false;
}

void DesktopInputClass::CalculateInput() {
    AndroidInputClass::CalculateInput();  // resets every state first
    auto set = [this](const std::string& _name, bool _on) {
        if (_on) m_InputMap[_name] = true;
    };
    // Player moves: a key press is one tap or one swipe.
    set(kOnTouch, AnyKeyDown({KeyCode::Space}) || Input::GetButtonDown(GamepadButton::A));
    set(kUp, AnyKeyDown({KeyCode::UpArrow, KeyCode::W}) || Input::GetButtonDown(GamepadButton::DPadUp) ||
                             Input::GetButtonDown(GamepadButton::LeftStickUp));
    set(kDown, AnyKeyDown({KeyCode::DownArrow, KeyCode::S}) || Input::GetButtonDown(GamepadButton::DPadDown) ||
                               Input::GetButtonDown(GamepadButton::LeftStickDown));
    // Menus: "...Interaction" is the press, "...ButtonDown" the hold.
    set(kButtonStates[0], AnyKeyDown({KeyCode::Return}) || Input::GetButtonDown(GamepadButton::A));
    set(kButtonStates[1], AnyKeyDown({KeyCode::Escape, KeyCode::Backspace}) || Input::GetButtonDown(GamepadButton::B));
    set(kButtonStates[2], AnyKeyDown({KeyCode::Escape, KeyCode::P}) || Input::GetButtonDown(GamepadButton::Start));
    set(kButtonStates[3], AnyKeyDown({KeyCode::LeftArrow, KeyCode::A}) || Input::GetButtonDown(GamepadButton::DPadLeft) ||
                                 Input::GetButtonDown(GamepadButton::LeftStickLeft));
    set(kButtonStates[4], AnyKeyDown({KeyCode::RightArrow, KeyCode::D}) || Input::GetButtonDown(GamepadButton::DPadRight) ||
                                  Input::GetButtonDown(GamepadButton::LeftStickRight));
    set(kButtonStates[5], AnyKeyHeld({KeyCode::LeftArrow, KeyCode::A}) || Input::GetButton(GamepadButton::DPadLeft));
    set(kButtonStates[6], AnyKeyHeld({KeyCode::RightArrow, KeyCode::D}) || Input::GetButton(GamepadButton::DPadRight));
    set(kButtonStates[7], AnyKeyHeld({KeyCode::UpArrow, KeyCode::W}) || Input::GetButton(GamepadButton::DPadUp));
    set(kButtonStates[8], AnyKeyHeld({KeyCode::DownArrow, KeyCode::S}) || Input::GetButton(GamepadButton::DPadDown));
    set(kButtonStates[9], AnyKeyDown({KeyCode::UpArrow, KeyCode::W}) || Input::GetButtonDown(GamepadButton::DPadUp));
    set(kButtonStates[10], AnyKeyDown({KeyCode::DownArrow, KeyCode::S}) || Input::GetButtonDown(GamepadButton::DPadDown));
    set(kButtonStates[11], AnyKeyDown({KeyCode::Q}) || Input::GetButtonDown(GamepadButton::LeftShoulder));
    set(kButtonStates[12], AnyKeyDown({KeyCode::E}) || Input::GetButtonDown(GamepadButton::RightShoulder));
}

}  // namespace ozla
