/*
 * Keeps sharedInstance on the GUI controller enabled last: OnEnable remembers the one it
 * displaces, OnDisable hands back to it, and OnDestroy clears the pointer if it is still shared.
 */
#include "game/ui/pause_menu_gui_controller.hpp"

namespace ozla {

PauseMenuGUIController* PauseMenuGUIController::sharedInstance = nullptr;

void PauseMenuGUIController::OnEnable() {
    if (sharedInstance && sharedInstance != this) oldSharedInstance = sharedInstance;
    sharedInstance = this;
}

void PauseMenuGUIController::OnDisable() {
    if (sharedInstance != this) return;
    sharedInstance = oldSharedInstance.get();
}

void PauseMenuGUIController::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

}  // namespace ozla
