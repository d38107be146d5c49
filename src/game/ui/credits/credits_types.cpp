/*
 * Registers the credits controller by name with its duration and timer; Start sets the timer back
 * to zero.
 */
#include "game/ui/credits/credits_types.hpp"

#include "engine/core/registry.hpp"
#include "game/ui/credits/credits_controller.hpp"

namespace ozla {

void RegisterCreditsTypes() {
    engine::TypeRegistry::Get()
        .AddComponent<CreditsController>("CreditsController")
        .Field("m_CreditsDuration", &CreditsController::m_CreditsDuration)
        .Field("l_timer", &CreditsController::l_timer);
}

}  // namespace ozla
