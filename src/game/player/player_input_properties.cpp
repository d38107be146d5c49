#include "game/player/player_input_properties.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "game/assist/game_settings.hpp"

namespace ozla {

InteractionType PlayerInputProperties::lastInteraction() const {
    // Game time summed frame by frame drifts off the exact multiples of the step (0.25 s is 15 steps); steps do not.
    const double step = engine::Time::fixedDeltaTime();
    const std::uint64_t age = engine::Time::fixedStepCount() - m_LastInteractionStep;
    const float window = m_InteractionRemainingTime * GameSettings::Current().WindowFactor();
    const bool inWindow = step > 0.0 ? static_cast<double>(age) <= std::floor(window / step + 1e-4)
                                     : static_cast<float>(engine::Time::time()) - m_LastInteractionTime <= window;
    return inWindow ? m_LastInteraction : InteractionType::NullInteraciton;
}

void PlayerInputProperties::SetLastInteraction(InteractionType _it) {
    m_LastInteraction = _it;
    m_LastInteractionTime = static_cast<float>(engine::Time::time());
    m_LastInteractionStep = engine::Time::fixedStepCount();
}

}  // namespace ozla
