#pragma once
#include <optional>
#include <string_view>

namespace engine {

/// Keyboard keys the game reads. Values are our own; the SDL mapping lives in the input service's source only.
enum class KeyCode : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// Gamepad buttons; the left stick's four directions count as buttons so menus can navigate with it.
enum class GamepadButton : int {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight,
    Count
};

/// The key's name as replay files and logs write it ("A", "Alpha0", "Space"); "None" for values out of range.
std::string_view KeyName(KeyCode _key);
/// The key of a name written by KeyName (case-sensitive); nullopt for unknown names and "None".
std::optional<KeyCode> KeyFromName(std::string_view _name);
/// The button's name as replay files write it ("A", "DPadUp"); "None" for values out of range.
std::string_view GamepadButtonName(GamepadButton _button);
/// The button of a name written by GamepadButtonName (case-sensitive); nullopt when unknown.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view _name);

}  // namespace engine
