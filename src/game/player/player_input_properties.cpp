#include "game/player/player_input_properties.hpp"

#include "engine/core/time.hpp"

namespace ozla {

InteractionType PlayerInputProperties::lastInteraction() const {
    const float age = static_cast<float>(engine::Time::time()) - m_LastInteractionTime;
    return m_InteractionRemainingTime >= age ? m_LastInteraction : InteractionType::NullInteraciton;
}

void PlayerInputProperties::SetLastInteraction(InteractionType _it) {
    m_LastInteraction = _it;
    m_LastInteractionTime = static_cast<float>(engine::Time::time());
}

}  // namespace ozla
