/*
 * Keeps the name and the blockable flag of each input state in one constant table. Lookups by
 * state index straight into it, while lookups by name scan its rows. The row order therefore has
 * to match the enum, which is checked at compile time.
 */
#include "game/player/input_states.hpp"

namespace ozla {

namespace {

constexpr std::array<InputStateInfo, kInputStateCount> kTable{{
    {InputState::OnTouch, "OnTouch", true},
    {InputState::UpInteraction, "UpInteraction", true},
    {InputState::DownInteraction, "DownInteraction", true},
    {InputState::Aceptar, "Aceptar", true},
    {InputState::Back, "Back", true},
    {InputState::Options, "Options", true},
    {InputState::UILeftInteraction, "UILeftInteraction", true},
    {InputState::UIRightInteraction, "UIRightInteraction", true},
    {InputState::UILeftButtonDown, "UILeftButtonDown", true},
    {InputState::UIRightButtonDown, "UIRightButtonDown", true},
    // The vertical holds stay readable while the gate is held.
    {InputState::UIUpButtonDown, "UIUpButtonDown", false},
    {InputState::UIDownButtonDown, "UIDownButtonDown", false},
    {InputState::UIUpInteraction, "UIUpInteraction", true},
    {InputState::UIDownInteraction, "UIDownInteraction", true},
    {InputState::LeftTrigger, "LeftTrigger", true},
    {InputState::RightTrigger, "RightTrigger", true},
}};

// Row i must describe the state with value i: Aceptar is 3, so it sits in kTable[3]. Swapping two
// rows would otherwise give states each other's name and flag.
constexpr bool TableInEnumOrder() {
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (static_cast<std::size_t>(kTable[i].state) != i) return false;
    return true;
}
static_assert(TableInEnumOrder(), "input state table rows must follow the enum");
// RightTrigger is 15, so the count must be 16; a state inserted before it without raising the
// count stops the build.
static_assert(static_cast<std::size_t>(InputState::RightTrigger) + 1 == kInputStateCount);

}  // namespace

const std::array<InputStateInfo, kInputStateCount>& InputStateTable() { return kTable; }

// The strings are built on the first call and live until the program ends, so callers may keep the
// reference.
const std::string& InputStateName(InputState _state) {
    static const std::array<std::string, kInputStateCount> names = [] {
        std::array<std::string, kInputStateCount> n;
        for (std::size_t i = 0; i < kTable.size(); ++i) n[i] = kTable[i].name;
        return n;
    }();
    return names[static_cast<std::size_t>(_state)];
}

// The match is exact and case-sensitive: "OnTouch" is found, "ontouch" gives no state.
std::optional<InputState> InputStateByName(std::string_view _name) {
    for (const InputStateInfo& row : kTable)
        if (_name == row.name) return row.state;
    return std::nullopt;
}

bool IsBlockable(InputState _state) { return kTable[static_cast<std::size_t>(_state)].blockable; }

}  // namespace ozla
