#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// The options page of the assist tools: game speed in steps of ten down to half, and four switches. Each
/// change is applied and saved at once; the value texts follow.
class AssistOptionsPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> m_speedText;
    engine::Ref<engine::Text> m_windowsText;
    engine::Ref<engine::Text> m_motionText;
    engine::Ref<engine::Text> m_contrastText;
    engine::Ref<engine::Text> m_ghostText;

    void SpeedDown();
    void SpeedUp();
    void ToggleWiderWindows();
    void ToggleReducedMotion();
    void ToggleHighContrast();
    void ToggleBestRunGhost();
    /// Shows the current settings.
    void Refresh();

    void OnEnable() override;
};

}  // namespace ozla
