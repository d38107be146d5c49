#include "game/ui/stage_end/photo_unlock_panel_controller.hpp"

#include <string>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "game/ui/main_menu/confirm_panel_controller.hpp"
#include "game/ui/stage_end/stage_complete_panel_controller.hpp"

namespace ozla {

void PhotoUnlockPanelController::OnEnable() {
    m_pause.Set(0.f);
    // The album's photo ids follow the feathers they need: 10 gives 0, 20 gives 1, and so on.
    const int id = AutoSaveController::SharedInstance().GetTotalFeathers() / 10 - 1;
    engine::Image* image = m_photoImage.get();
    if (image && id >= 0 && id < static_cast<int>(m_photoSprites.size())) image->SetSprite(m_photoSprites[static_cast<std::size_t>(id)]);
}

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
