#include "game/ui/main_menu/advice_panel.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/panels_animation.hpp"

namespace ozla {

void AdvicePanel::OnEnable() {
    if (m_handingOver) return;
    // Brought back by the stack (the panel above it closed): it is the framework's already.
    if (auto* stack = MainMenuPanelsController_StandAlone::sharedInstance; stack && stack->ExistPanelInQueue(&entity())) return;
    PanelsAnimation* panel = GetComponent<PanelsAnimation>();
    if (!panel) {
        engine::Log::Warning("advice panel '" + entity().name() + "' has no PanelsAnimation; it stays as it was switched on");
        return;
    }
    m_handingOver = true;
    entity().SetActive(false);
    panel->ShowPanel(true);
    m_handingOver = false;
}

}  // namespace ozla
