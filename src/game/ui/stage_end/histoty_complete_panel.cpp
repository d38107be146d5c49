/*
 * Updates the shared save store on disable, only while the history is complete and the
 * congratulation still counts as unshown.
 */
#include "game/ui/stage_end/histoty_complete_panel.hpp"

#include "game/progress/auto_save_controller.hpp"

namespace ozla {

void HistotyCompletePanel::OnDisable() {
    AutoSaveController& store = AutoSaveController::SharedInstance();
    if (store.GetHistoryComplete() && !store.GetCongratsHasShowed()) store.UpdateCongratsShow(true, true);
}

}  // namespace ozla
