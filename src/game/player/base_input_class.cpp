#include "game/player/base_input_class.hpp"

namespace ozla {

BaseInputClass::BaseInputClass() { ResetInputMap(); }

void BaseInputClass::ResetInputMap() {
    m_InputMap["OnTouch"] = false;
    m_InputMap["UpInteraction"] = false;
    m_InputMap["DownInteraction"] = false;
}

InteractionType BaseInputClass::GetLastInteraction() { return m_PlayerInputProperties.lastInteraction(); }

void BaseInputClass::SetLastInteraction(InteractionType _it) { m_PlayerInputProperties.SetLastInteraction(_it); }

bool BaseInputClass::GetInputState(const std::string& _state) const {
    auto it = m_InputMap.find(_state);
    return it != m_InputMap.end() && it->second;
}

}  // namespace ozla
