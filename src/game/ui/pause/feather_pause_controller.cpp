/*
 * Chooses the feather sprite for one stage each time the component is enabled or refreshed. The
 * stage comes from shownStage if that is set and answers true, and otherwise from Scenes; the save
 * and the running stage's flag then decide between a collected and an empty feather.
 */
#include "game/ui/pause/feather_pause_controller.hpp"

#include "engine/core/entity.hpp"
#include "engine/ui/image.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

std::function<bool(int&, int&)> FeatherPauseController::shownStage;

void FeatherPauseController::OnEnable() { Refresh(); }

void FeatherPauseController::Refresh() {
    const Scenes* s = Scenes::sharedInstance;
    if (!s) return;
    if (!m_image) m_image = GetComponent<engine::Image>();
    engine::Image* image = m_image.get();
    if (!image) return;
    int world = 0, stage = 0;
    if (!(shownStage && shownStage(world, stage))) {
        // The pause panel asks for the level being played, other screens for the last one.
        const auto at = m_isPausePanel ? s->ActualLevel() : s->LastLevel();
        world = at.first;
        stage = at.second;
    }
    const Stage* saved = AutoSaveController::SharedInstance().GetStageById(world, stage);
    // Taken in this very run counts before the progress is saved.
    if ((saved && saved->collectable) || LevelProperties::RecolectableFlag) {
        image->SetSprite(s->WorldTypeOf(world) == WorldType::History ? m_VioletFeather : m_GreenFeather);
    } else {
        image->SetSprite(m_NoFeatherImage);
    }
}

}  // namespace ozla
