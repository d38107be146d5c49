#pragma once
#include "game/ui/pause/pause_menu_gui_controller.hpp"

namespace ozla {

/// The desktop and gamepad GUI: Esc, P or Start pause at any moment of play; the panels go through the panel
/// stack, so back closes the one on top.
class PauseMenuGUIControllerStandAlone : public PauseMenuGUIController {
public:
    engine::Ref<engine::Entity> m_hudPanel;

    void StartDissolveHud() override;
    void ShowAbilitiesPanel(bool _value) override;
    void ShowCompleteStagePanel(bool _value) override;
    void ShowOrientationPanel(bool _value) override;
    void ShowHUDPanel(bool _value) override;

    void OnEnable() override;
    void Update() override;

protected:
    void SetPanelShown(engine::Entity* _panel, bool _value) override;
    bool UsesPanelStack() const override { return true; }

private:
    bool HudTakesOptions() const;
};

}  // namespace ozla
