/*
 * Passes a back button's press to the scene flow, or logs a warning when there is none.
 */
#include "game/ui/framework/back_button_controller.hpp"

#include "engine/core/log.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

void BackButtonController::ReturnToMainMenu() {
    if (Scenes::sharedInstance) Scenes::sharedInstance->BackToMenu();
    else engine::Log::Warning("BackButtonController: no scene flow to go back to the main menu");
}

}  // namespace ozla
