/*
 * Shows the current level name, or "Debugging" without a Scenes instance, and lets a tap finish
 * the level.
 */
#include "game/debug/world_level_text.hpp"

#include "engine/core/entity.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

void WorldLevelText::Awake() { m_Text = entity().GetComponent<engine::Text>(); }

void WorldLevelText::Start() {
    if (m_Text) m_Text->SetText(Scenes::sharedInstance ? Scenes::sharedInstance->ActualLevelName() : std::string("Debugging"));
}

void WorldLevelText::OnClick() {
    // Reported before the scene change is requested, while the finished level is still the current
    // one.
    if (AnalyticsManager::sharedInstance) AnalyticsManager::sharedInstance->FinishLevel();
    if (!Scenes::sharedInstance) return;
    Scenes::sharedInstance->UpdateStagesInfo();
    Scenes::sharedInstance->NextScene(false);
}

}  // namespace ozla
