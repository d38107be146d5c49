#include "game/ui/stage_end/photo_unlock_panel_controller.hpp"

#include <string>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "game/ui/main_menu/confirm_panel_controller.hpp"
#include "game/ui/stage_end/stage_complete_panel_controller.hpp"

namespace ozla {

void PhotoUnlockPanelController::Continue() {
    if (PanelsAnimation* panel = entity().GetComponent<PanelsAnimation>(); panel && panel->IsShown()) panel->ShowPanel(true);
    // The pending photo was consumed when this panel opened, so the stage panel's action now goes straight on
    // (and moves the map selector once).
    StageCompletePanelController* stage = m_stagePanel.get();
    switch (m_option) {
        case 0:
            if (stage) stage->LoadNextScene();
            break;
        case 1:
            if (stage) stage->Retry();
            break;
        case 2:
            if (stage) stage->ReturnToMap();
            else if (ConfirmPanelController* confirm = m_confirmPanel.get()) confirm->ReturnToMap();
            break;
        default:
            engine::Log::Warning("PhotoUnlockPanelController: unknown option " + std::to_string(m_option));
            return;
    }
    if (!stage && m_option != 2) engine::Log::Warning("PhotoUnlockPanelController on '" + entity().name() + "': no stage panel to go on with");
}

}  // namespace ozla
