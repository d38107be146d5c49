/*
 * Clears the player states, finds states by name and forwards the last interaction to the
 * properties object.
 */
#include "game/player/base_input_class.hpp"

namespace ozla {

// During construction this call runs the base version, even when a derived class overrides it.
BaseInputClass::BaseInputClass() { ResetInputMap(); }

void BaseInputClass::ResetInputMap() {
    for (InputState s : kPlayerStates) SetInputState(s, false);
}

InteractionType BaseInputClass::GetLastInteraction() { return m_PlayerInputProperties.lastInteraction(); }

void BaseInputClass::SetLastInteraction(InteractionType _it) { m_PlayerInputProperties.SetLastInteraction(_it); }

bool BaseInputClass::GetInputState(const std::string& _state) const {
    const auto s = InputStateByName(_state);
    return s && GetInputState(*s);
}

}  // namespace ozla
