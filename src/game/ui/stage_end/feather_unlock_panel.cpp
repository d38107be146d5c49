#include "game/ui/stage_end/feather_unlock_panel.hpp"

#include <utility>

#include "engine/core/entity.hpp"

namespace ozla {

void FeatherUnlockPanel::ShowPanel(bool _Show, std::function<void()> _Action) {
    m_OnAcceptAction = std::move(_Action);
    entity().SetActive(_Show);
}

void FeatherUnlockPanel::AcceptButton() {
    if (!m_OnAcceptAction) return;
    // Moved out first: the action may leave the stage, and a second press must not run it again.
    std::function<void()> action = std::move(m_OnAcceptAction);
    m_OnAcceptAction = nullptr;
    action();
}

}  // namespace ozla
