/*
 * Lays keyboard and gamepad input over the touch result, so both feed the same state map. Each
 * frame the touch calculation runs first and clears the map through the overridden ResetInputMap;
 * the key and button checks then only add states. Player moves, accept, back and pause go through
 * the configurable bindings, while menu directions and triggers use fixed keys and buttons.
 */
#include "game/player/desktop_input_class.hpp"

#include <initializer_list>

#include "engine/input/input.hpp"
#include "game/assist/game_settings.hpp"

namespace ozla {

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

// One key of the list going down this frame is enough; holding it does not count again on later
// frames.
bool AnyKeyDown(std::initializer_list<KeyCode> _keys) {
    for (KeyCode k : _keys)
        if (Input::GetKeyDown(k)) return true;
    return false;
}
// Stays true for as long as one of the keys is held, which is what the "...ButtonDown" states
// need.
bool AnyKeyHeld(std::initializer_list<KeyCode> _keys) {
    for (KeyCode k : _keys)
        if (Input::GetKey(k)) return true;
    return false;
}

}  // namespace

// The touch calculation reaches this override through its virtual call. The base part clears only
// the three player states, so without the fill a menu state would stay true after its first press,
// as CalculateInput never writes false.
void DesktopInputClass::ResetInputMap() {
    AndroidInputClass::ResetInputMap();
    m_InputMap.fill(false);
}

void DesktopInputClass::CalculateInput() {
    AndroidInputClass::CalculateInput();  // resets every state first
    // Writes only true, so an idle key cannot erase a touch: a tap on the jump half has already
    // set OnTouch, and it survives when Jump is not pressed.
    auto set = [this](InputState _state, bool _on) {
        if (_on) SetInputState(_state, true);
    };
    // Player moves and menu actions come from the player's bindings: a key press is one tap or one swipe.
    const KeyBindings& keys = GameSettings::Current().bindings();
    set(InputState::OnTouch, keys.Pressed(BindAction::Jump));
    set(InputState::UpInteraction, keys.Pressed(BindAction::Climb));
    set(InputState::DownInteraction, keys.Pressed(BindAction::Duck));
    // Menus: "...Interaction" is the press, "...ButtonDown" the hold.
    set(InputState::Aceptar, keys.Pressed(BindAction::Accept));
    set(InputState::Back, keys.Pressed(BindAction::Back));
    set(InputState::Options, keys.Pressed(BindAction::Pause));
    set(InputState::UILeftInteraction, AnyKeyDown({KeyCode::LeftArrow, KeyCode::A}) || Input::GetButtonDown(GamepadButton::DPadLeft) ||
                                 Input::GetButtonDown(GamepadButton::LeftStickLeft));
    set(InputState::UIRightInteraction, AnyKeyDown({KeyCode::RightArrow, KeyCode::D}) || Input::GetButtonDown(GamepadButton::DPadRight) ||
                                  Input::GetButtonDown(GamepadButton::LeftStickRight));
    set(InputState::UILeftButtonDown, AnyKeyHeld({KeyCode::LeftArrow, KeyCode::A}) || Input::GetButton(GamepadButton::DPadLeft));
    set(InputState::UIRightButtonDown, AnyKeyHeld({KeyCode::RightArrow, KeyCode::D}) || Input::GetButton(GamepadButton::DPadRight));
    set(InputState::UIUpButtonDown, AnyKeyHeld({KeyCode::UpArrow, KeyCode::W}) || Input::GetButton(GamepadButton::DPadUp));
    set(InputState::UIDownButtonDown, AnyKeyHeld({KeyCode::DownArrow, KeyCode::S}) || Input::GetButton(GamepadButton::DPadDown));
    set(InputState::UIUpInteraction, AnyKeyDown({KeyCode::UpArrow, KeyCode::W}) || Input::GetButtonDown(GamepadButton::DPadUp));
    set(InputState::UIDownInteraction, AnyKeyDown({KeyCode::DownArrow, KeyCode::S}) || Input::GetButtonDown(GamepadButton::DPadDown));
    set(InputState::LeftTrigger, AnyKeyDown({KeyCode::Q}) || Input::GetButtonDown(GamepadButton::LeftShoulder));
    set(InputState::RightTrigger, AnyKeyDown({KeyCode::E}) || Input::GetButtonDown(GamepadButton::RightShoulder));
}

}  // namespace ozla
