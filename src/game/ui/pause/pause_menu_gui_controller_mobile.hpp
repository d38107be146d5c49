#pragma once
#include <vector>

#include "game/ui/pause/pause_menu_gui_controller.hpp"

namespace ozla {

class DissolveHUDController;

/// The touch GUI: a pause button that dims with the HUD at her first tap and stays pressable while she may pause;
/// its panels switch on and off.
class PauseMenuGUIControllerMobile : public PauseMenuGUIController {
public:
    engine::Ref<engine::Entity> m_pauseButton;
    engine::Ref<engine::Entity> m_SkidImage;
    engine::Ref<engine::Entity> m_ClimbImage;
    engine::Ref<engine::Entity> m_DoubleJumpImage;
    engine::Ref<engine::Entity> m_featherImage;
    std::vector<engine::Ref<DissolveHUDController>> m_ImageList;

    void StartDissolveHud() override;
    void ShowCompleteStagePanel(bool _value) override;
    void ShowAbilitiesPanel(bool _value) override;
    bool ShowFeatherUnlockPanel(bool _Value, std::function<void()> _AcceptAction) override;
    void ShowPausePanel(bool _value) override;
    void ShowPauseButton(bool _value);
    void ShowFeatherPanel(bool _value);

    void OnEnable() override;
    void Start() override;

    /// The pause button's alpha once the run has started: out of the way, still there to press.
    static constexpr float kPauseButtonRunAlpha = 0.45f;

private:
    engine::Routine DimPauseButton();
    engine::RoutineHandle m_pauseButtonDim;
};

}  // namespace ozla
