#include "game/ui/pause/pause_menu_gui_controller.hpp"

namespace ozla {

PauseMenuGUIController* PauseMenuGUIController::sharedInstance = nullptr;

void PauseMenuGUIController::OnEnable() {
    if (sharedInstance && sharedInstance != this) oldSharedInstance = sharedInstance;
    sharedInstance = this;
    StageHud::current = sharedInstance;
}

void PauseMenuGUIController::OnDisable() {
    if (sharedInstance != this) return;
    sharedInstance = oldSharedInstance.get();
    StageHud::current = sharedInstance;
}

void PauseMenuGUIController::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
    if (StageHud::current == this) StageHud::current = sharedInstance;
}

}  // namespace ozla
