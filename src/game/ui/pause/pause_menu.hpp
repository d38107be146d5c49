#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "game/player/input_gate.hpp"
#include "game/shared/screen_hooks.hpp"

namespace ozla {

/// The stage's own part of the pause menu: its sentence timing and callback lists, and the forwarding of the calls
/// the stage's scene data makes (cinematics, triggers, the exit) to the shared GUI controller. Shared instance
/// while it is active. Every forward does nothing (logged once) without a GUI controller.
class PauseMenu : public engine::Behaviour, public StagePanels {
public:
    static PauseMenu* sharedInstance;

    float m_FirstSentenceTime = 8.f;
    float m_TimeBetweenSentences = 3.f;
    bool m_RepeatSentencesAfterDead = false;
    bool m_StartSentenceAtBegining = true;
    engine::CallbackList m_EndPhraseEvent;
    engine::CallbackList m_EndSentenceEvent;

    void StartSentences();
    void StartDissolveHudEvent();
    /// Opens (true) the stage-complete panel.
    void ShowCompleteStagePanel(bool _value) override;
    void ShowAbilitiesPanel(bool _value);
    void ShowOrientationPanel(bool _value);
    void ShowHUDPanel(bool _value);
    void ShowSentencePanel(bool _value);
    void ShowDoubleJumpAbility(bool _value);
    void ShowClimbAbility(bool _value);
    void ShowSkidAbility(bool _value);
    void ActiveDoubleJumpAbility(bool _value);
    void ActiveClimbAbility(bool _value);
    void ActiveSkidAbility(bool _value);
    /// Suspends the sentences (a cinematic); blocks the controls on a first try.
    void Stop();
    /// Frees the controls and brings the sentences back.
    void Resume();

    void OnEnable() override;
    void OnDisable() override;

private:
    InputGate::Hold m_stopHold;
    bool m_warned = false;
    class PauseMenuGUIController* Gui();
};

}  // namespace ozla
