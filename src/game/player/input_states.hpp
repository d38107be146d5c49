#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ozla {

/// The one-frame states an input class writes and OwnInputManager answers. The table in input_states.cpp is the
/// only place that names them, so an interpreter and a query cannot drift apart.
enum class InputState : int {
    OnTouch,
    UpInteraction,
    DownInteraction,
    Aceptar,
    Back,
    Options,
    UILeftInteraction,
    UIRightInteraction,
    UILeftButtonDown,
    UIRightButtonDown,
    UIUpButtonDown,
    UIDownButtonDown,
    UIUpInteraction,
    UIDownInteraction,
    LeftTrigger,
    RightTrigger,
};

inline constexpr std::size_t kInputStateCount = 16;

/// One row of the table: the name the state is stored under and whether OwnInputManager's gate hides it.
struct InputStateInfo {
    InputState state;
    const char* name;
    bool blockable;
};

/// Every state, in enum order.
const std::array<InputStateInfo, kInputStateCount>& InputStateTable();
/// The name of `_state` ("OnTouch", "Aceptar", ...), built once.
const std::string& InputStateName(InputState _state);
/// The state stored under `_name`; none for a name no class writes.
std::optional<InputState> InputStateByName(std::string_view _name);
/// Whether the input gate hides `_state`.
bool IsBlockable(InputState _state);

/// The three states of the heroine; the touch interpreter writes only these.
inline constexpr InputState kPlayerStates[] = {InputState::OnTouch, InputState::UpInteraction, InputState::DownInteraction};

}  // namespace ozla
