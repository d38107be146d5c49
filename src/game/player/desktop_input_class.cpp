#include "game/player/desktop_input_class.hpp"

#include <initializer_list>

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

const char* const kButtonStates[] = {"Aceptar",          "Back",           "Options",         "UILeftInteraction", "UIRightInteraction",
                                     "UILeftButtonDown", "UIRightButtonDown", "UIUpButtonDown", "UIDownButtonDown",  "UIUpInteraction",
                                     "UIDownInteraction", "LeftTrigger",    "RightTrigger"};

}  // namespace

void DesktopInputClass::ResetInputMap() {
    AndroidInputClass::ResetInputMap();
    for (const char* s : kButtonStates) m_InputMap[s] = false;
}

void DesktopInputClass::CalculateInput() {
    AndroidInputClass::CalculateInput();  // resets every state first
    auto set = [this](const char* _name, bool _on) {
        if (_on) m_InputMap[_name] = true;
    };
    // Player moves: a key press is one tap or one swipe.
    set("OnTouch", AnyKeyDown({KeyCode::Space}) || Input::GetButtonDown(GamepadButton::A));
    set("UpInteraction", AnyKeyDown({KeyCode::UpArrow, KeyCode::W}) || Input::GetButtonDown(GamepadButton::DPadUp) ||
                             Input::GetButtonDown(GamepadButton::LeftStickUp));
    set("DownInteraction", AnyKeyDown({KeyCode::DownArrow, KeyCode::S}) || Input::GetButtonDown(GamepadButton::DPadDown) ||
                               Input::GetButtonDown(GamepadButton::LeftStickDown));
    // Menus: "...Interaction" is the press, "...ButtonDown" the hold.
    set("Aceptar", AnyKeyDown({KeyCode::Return}) || Input::GetButtonDown(GamepadButton::A));
    set("Back", AnyKeyDown({KeyCode::Escape, KeyCode::Backspace}) || Input::GetButtonDown(GamepadButton::B));
    set("Options", AnyKeyDown({KeyCode::Escape, KeyCode::P}) || Input::GetButtonDown(GamepadButton::Start));
    set("UILeftInteraction", AnyKeyDown({KeyCode::LeftArrow, KeyCode::A}) || Input::GetButtonDown(GamepadButton::DPadLeft) ||
                                 Input::GetButtonDown(GamepadButton::LeftStickLeft));
    set("UIRightInteraction", AnyKeyDown({KeyCode::RightArrow, KeyCode::D}) || Input::GetButtonDown(GamepadButton::DPadRight) ||
                                  Input::GetButtonDown(GamepadButton::LeftStickRight));
    set("UILeftButtonDown", AnyKeyHeld({KeyCode::LeftArrow, KeyCode::A}) || Input::GetButton(GamepadButton::DPadLeft));
    set("UIRightButtonDown", AnyKeyHeld({KeyCode::RightArrow, KeyCode::D}) || Input::GetButton(GamepadButton::DPadRight));
    set("UIUpButtonDown", AnyKeyHeld({KeyCode::UpArrow, KeyCode::W}) || Input::GetButton(GamepadButton::DPadUp));
    set("UIDownButtonDown", AnyKeyHeld({KeyCode::DownArrow, KeyCode::S}) || Input::GetButton(GamepadButton::DPadDown));
    set("UIUpInteraction", AnyKeyDown({KeyCode::UpArrow, KeyCode::W}) || Input::GetButtonDown(GamepadButton::DPadUp));
    set("UIDownInteraction", AnyKeyDown({KeyCode::DownArrow, KeyCode::S}) || Input::GetButtonDown(GamepadButton::DPadDown));
    set("LeftTrigger", AnyKeyDown({KeyCode::Q}) || Input::GetButtonDown(GamepadButton::LeftShoulder));
    set("RightTrigger", AnyKeyDown({KeyCode::E}) || Input::GetButtonDown(GamepadButton::RightShoulder));
}

}  // namespace ozla
