#include "game/ui/pause/pause_menu.hpp"

#include "engine/core/log.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"

namespace ozla {

PauseMenu* PauseMenu::sharedInstance = nullptr;

void PauseMenu::OnEnable() {
    sharedInstance = this;
    StagePanels::current = this;
}

void PauseMenu::OnDisable() {
    if (sharedInstance == this) sharedInstance = nullptr;
    if (StagePanels::current == this) StagePanels::current = nullptr;
}

void PauseMenu::ShowCompleteStagePanel(bool _value) {
    PauseMenuGUIController* gui = PauseMenuGUIController::sharedInstance;
    if (!gui) {
        engine::Log::Warning("PauseMenu: no GUI controller to open the stage-complete panel");
        return;
    }
    // By name: the GUI variants register the operation as they gain their panels.
    if (!engine::InvokeOperation(*gui, "ShowCompleteStagePanel", engine::Value(_value)))
        engine::Log::Warning("PauseMenu: the GUI controller '" + gui->entity().name() + "' has no stage-complete panel");
}

}  // namespace ozla
