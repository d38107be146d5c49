/*
 * Turns key and gamepad button values into text names and back, with one table per enum in which
 * an entry's position is the enum's value. Value to name is a bounds check and an array read; name
 * to value is a linear search of the same table, so both directions agree as long as the table
 * follows the enum's order.
 */
#include "engine/input/key_code.hpp"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None",      "A",         "B",         "C",          "D",         "E",      "F",      "G",         "H",      "I",
    "J",         "K",         "L",         "M",          "N",         "O",      "P",      "Q",         "R",      "S",
    "T",         "U",         "V",         "W",          "X",         "Y",      "Z",      "Alpha0",    "Alpha1", "Alpha2",
    "Alpha3",    "Alpha4",    "Alpha5",    "Alpha6",     "Alpha7",    "Alpha8", "Alpha9", "UpArrow",   "DownArrow",
    "LeftArrow", "RightArrow", "Space",    "Return",     "Escape",    "Backspace", "Tab", "LeftShift", "RightShift",
    "F1",        "F2",        "F3",        "F4",         "F5",        "F6",     "F7",     "F8",        "F9",     "F10",
    "F11",       "F12",
};

constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kButtonNames = {
    "A",      "B",        "X",        "Y",         "Back",        "Start",         "LeftShoulder",  "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "LeftStickUp", "LeftStickDown", "LeftStickLeft", "LeftStickRight",
};
// A missing entry leaves the last slot empty, which fails here. Entries in the middle must be kept
// in enum order by hand.
static_assert(kKeyNames.back() == "F12" && kButtonNames.back() == "LeftStickRight", "name tables out of step with the enums");
}  // namespace

std::string_view KeyName(KeyCode _key) {
    const int k = static_cast<int>(_key);
    if (k <= 0 || _key >= KeyCode::Count) return "None";
    return kKeyNames[static_cast<std::size_t>(k)];
}

std::optional<KeyCode> KeyFromName(std::string_view _name) {
    // Starts at 1 so that the text "None" finds nothing instead of KeyCode::None.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == _name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton _button) {
    const int b = static_cast<int>(_button);
    // Zero is a real button here, A, so it must pass.
    if (b < 0 || _button >= GamepadButton::Count) return "None";
    return kButtonNames[static_cast<std::size_t>(b)];
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view _name) {
    for (std::size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == _name) return static_cast<GamepadButton>(i);
    return std::nullopt;
}

}  // namespace engine
