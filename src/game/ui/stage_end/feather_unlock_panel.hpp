#pragma once
#include <functional>

#include "engine/core/behaviour.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"

namespace ozla {

/// The panel that announces an unlocked photo when the player leaves for the map; its accept button goes on with
/// whatever the caller handed over.
class FeatherUnlockPanel : public engine::Behaviour, public FeatherUnlockView {
public:
    std::function<void()> m_OnAcceptAction;

    /// Stores `_Action` as the accept action and shows (or hides) the panel.
    void ShowPanel(bool _Show, std::function<void()> _Action) override;
    /// Runs the stored accept action once; nothing without one.
    void AcceptButton();
};

}  // namespace ozla
