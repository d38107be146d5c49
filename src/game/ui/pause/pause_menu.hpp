#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "game/shared/screen_hooks.hpp"

namespace ozla {

/// The stage's own part of the pause menu: its sentence timing and callback lists, and the forwarding of the calls a
/// stage makes to the shared GUI controller. Shared instance while it is active.
/// So far it forwards only the opening of the stage-complete panel.
class PauseMenu : public engine::Behaviour, public StagePanels {
public:
    static PauseMenu* sharedInstance;

    float m_FirstSentenceTime = 8.f;
    float m_TimeBetweenSentences = 3.f;
    bool m_RepeatSentencesAfterDead = false;
    bool m_StartSentenceAtBegining = true;
    engine::CallbackList m_EndPhraseEvent;
    engine::CallbackList m_EndSentenceEvent;

    /// Opens (true) the stage-complete panel through the GUI controller's operation of the same name.
    void ShowCompleteStagePanel(bool _value) override;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ozla
