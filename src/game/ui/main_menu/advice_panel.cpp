#include "game/ui/main_menu/advice_panel.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/ui/main_menu/framework_calls.hpp"

namespace ozla {

void AdvicePanel::OnEnable() {
    if (m_handingOver) return;
    engine::Component* panel = FindComponent(entity(), "PanelsAnimation");
    if (!panel) {
        engine::Log::Warning("advice panel '" + entity().name() + "' has no PanelsAnimation; it stays as it was switched on");
        return;
    }
    m_handingOver = true;
    entity().SetActive(false);
    CallOperation(panel, "ShowPanel", true);
    m_handingOver = false;
}

}  // namespace ozla
