#include "game/ui/screen_types.hpp"

#include "engine/core/registry.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"
#include "game/ui/pause/pause_menu.hpp"

namespace ozla {

void RegisterScreenTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.AddComponent<DissolvePanelController>("DissolvePanelController")
        .Field("m_invertEffect", &DissolvePanelController::m_invertEffect)
        .Field("m_initialValue", &DissolvePanelController::m_initialValue)
        .Field("m_finalValue", &DissolvePanelController::m_finalValue)
        .Field("m_timeToDissapear", &DissolvePanelController::m_timeToDissapear)
        .Op("DestroyPanel", &DissolvePanelController::DestroyPanel)
        .Op("StopEffect", &DissolvePanelController::StopEffect)
        .Op("ActivePanel", &DissolvePanelController::ActivePanel);
    r.AddComponent<PauseMenu>("PauseMenu")
        .Field("m_FirstSentenceTime", &PauseMenu::m_FirstSentenceTime)
        .Field("m_TimeBetweenSentences", &PauseMenu::m_TimeBetweenSentences)
        .Field("m_RepeatSentencesAfterDead", &PauseMenu::m_RepeatSentencesAfterDead)
        .Field("m_StartSentenceAtBegining", &PauseMenu::m_StartSentenceAtBegining)
        .Field("m_EndPhraseEvent", &PauseMenu::m_EndPhraseEvent)
        .Field("m_EndSentenceEvent", &PauseMenu::m_EndSentenceEvent)
        .Op("ShowCompleteStagePanel", &PauseMenu::ShowCompleteStagePanel);
}

}  // namespace ozla
