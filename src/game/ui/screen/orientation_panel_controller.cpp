#include "game/ui/screen/orientation_panel_controller.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

bool OrientationPanelController::StageAlreadyKnown() {
    if (AnalyticsManager::sharedInstance && AnalyticsManager::sharedInstance->Deads() != 0) return true;
    if (!Scenes::sharedInstance) return false;
    const auto [world, stage] = Scenes::sharedInstance->ActualLevel();
    const World* w = AutoSaveController::SharedInstance().GetWorld(world);
    return w && stage >= 0 && stage < int(w->m_stages.size()) && w->m_stages[std::size_t(stage)].passed;
}

void OrientationPanelController::Awake() {
    // Outside a stage there is no LogicGame, and no stage start to hold back.
    if (LogicGame::SharedInstance && !LogicGame::SharedInstance->m_DeathMovement) LevelProperties::hasOrientationPanel(true);
    entity().SetActive(false);
}

void OrientationPanelController::Start() {
    ControlsPanel::Start();
    if (StageAlreadyKnown()) {
        EndSequence();
        return;
    }
    const float b = engine::Screen::orientation() == engine::ScreenOrientation::LandscapeLeft ? 0.f : 180.f;
    transform().SetLocalEulerAngles({0.f, 0.f, b});
    if (engine::Entity* anim = m_animationPanel.get()) anim->transform().SetLocalEulerAngles({0.f, b, 0.f});
}

}  // namespace ozla
