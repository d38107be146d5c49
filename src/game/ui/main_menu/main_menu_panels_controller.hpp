#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

/// Which of the main menu's main, options and congratulations panels is on screen.
class MainMenuPanelsController : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> m_mainMenuPanel;
    engine::Ref<engine::Entity> m_optionsPanel;
    /// Optional.
    engine::Ref<engine::Entity> m_congratsPanel;
    engine::Ref<engine::Entity> m_optionsButton;
    engine::Ref<engine::Entity> m_creditsButton;

    /// Hides the options button, then shows (or hides) the main panel.
    void ShowMainMenuPanel(bool _value);
    void ShowMainMenuPanel() { ShowMainMenuPanel(true); }
    void HideMainMenuPanel() { ShowMainMenuPanel(false); }
    void ShowOptionsPanel(bool _value);
    void ShowOptionsPanel() { ShowOptionsPanel(true); }
    void HideOptionsPanel() { ShowOptionsPanel(false); }
    void ShowCongratsPanel(bool _value);
    void ShowOptionsButton(bool _value);
    void ShowCreditsButton(bool _value);
    /// Records that the congratulations have been shown (the save file is written later).
    void CheckCongrats();

    void Start() override;
};

}  // namespace ozla
