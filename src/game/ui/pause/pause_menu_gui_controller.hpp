#pragma once
#include <functional>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite_ref.hpp"
#include "game/progress/world_info.hpp"
#include "game/shared/screen_hooks.hpp"
#include "game/support/time_scale_holds.hpp"

namespace engine {
class Entity;
class Image;
class Text;
}  // namespace engine

namespace ozla {

class AbilitiesPanelController;
class SentenceDissolve;

/// The GUI layer over a running stage: the memory-sentence sequence, the pause screen with its options and
/// leave-confirm dialog, and the stage-end panels. Shared instance with a one-level fallback: the instance
/// shared before this one takes over again when this one is switched off. A touch and a desktop variant.
class PauseMenuGUIController : public engine::Behaviour, public StageHud {
public:
    static PauseMenuGUIController* sharedInstance;
    engine::Ref<PauseMenuGUIController> oldSharedInstance;

    engine::Ref<engine::Text> m_OzlaSentenceText;
    engine::Ref<AbilitiesPanelController> m_iconsPanel;
    engine::Ref<engine::Entity> m_orientationPanel;
    engine::Ref<engine::Entity> m_pausePanel;
    engine::Ref<engine::Entity> m_optionsPanel;
    engine::Ref<engine::Entity> m_confirmPanel;
    engine::Ref<engine::Entity> m_completePanel;
    /// The entity of the feather-unlock panel; its component answering FeatherUnlockView shows it.
    engine::Ref<engine::Entity> m_featherPanel;
    engine::Ref<engine::Image> m_mapButtonSprite;
    /// What starts the stage (the gesture or the key), shown until her first tap.
    engine::Ref<engine::Entity> m_startHint;
    engine::SpriteRef m_worldSprite;
    engine::SpriteRef m_deruzeSprite;

    bool m_Started = false;
    bool m_Ended = false;
    bool m_Done = false;
    std::vector<OzlaSentenceClass> m_OzlaLevelSentences;
    /// Whether the stage's list was taken (a stage opened without Scenes has none).
    bool m_HasSentences = false;
    int m_SentenceIndex = 0;
    engine::RoutineHandle m_WaitToNextSenteceCoroutine;

    /// Fades the HUD images that go with the start of a run.
    void StartDissolveHud() override = 0;
    virtual void Resume();
    virtual void StartSentences();
    virtual void ShowCompleteStagePanel(bool _value);
    virtual void ShowAbilitiesPanel(bool _value);
    virtual void ShowOrientationPanel(bool _value);
    virtual void ShowHUDPanel(bool _value);
    virtual void ShowSentencePanel(bool _value);
    /// Shows (true) the feather-unlock panel with `_AcceptAction` as its accept action. Answers whether a panel
    /// took the request; a GUI without that panel answers false and the caller goes on by itself.
    virtual bool ShowFeatherUnlockPanel(bool _Value, std::function<void()> _AcceptAction);

    void SetOzlaSentenceTextActive(bool _Active);
    void SetOzlaSentence(const std::string& _Key, engine::Color l_Color);
    void SetOzlaSentence();
    SentenceDissolve* GetSentenceDissolve() const;
    void StartWaitToNextSentenceCoroutine(float _Time);
    void StopWaitToNextSentenceCoroutine();
    void Stop();
    void ShowIconsSentence(bool _value);
    void StartDissolveSentences();
    void StartDissolveSentences(bool fromPlayer);

    /// Pauses (true: time scale 0 while the pause screen is up) or resumes (false: the scale in force before).
    virtual void ShowPausePanel(bool _value);
    /// Opens or closes the options panel over the pause screen; the pause holds meanwhile.
    virtual void ShowOptionsPanel(bool _value);
    /// Opens or closes the leave-for-the-map dialog over the pause screen.
    virtual void ShowConfirmPanel(bool _value);
    /// Leaves the stage for the map: records the exit and sweeps to "Mapa".
    void ExitToMap();
    void ExitMainMenu();
    void LoadNextScene();
    void Retry();
    /// Whether the pause screen (or a panel over it) is up.
    bool IsPaused() const;

    /// The speaker colour of `_owner`; white outside the colour list or without Scenes.
    static engine::Color OwnerColor(SentenceOwner _owner);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

protected:
    /// Shows or hides a panel: a plain switch on touch, through the panel stack on the desktop.
    virtual void SetPanelShown(engine::Entity* _panel, bool _value);
    /// Goes on to the next stage, moving the map selector only when the move happens (answers whether it did).
    static bool GoToNextScene();
    /// Lets go of the pause's holds as the stage is left; nothing more can be pressed to leave again.
    void LeavePause();
    /// Whether the panels go through the panel stack (the desktop) rather than plain switches.
    virtual bool UsesPanelStack() const { return false; }
    /// Brings the pause screen back from under a closed options or confirm panel.
    void ShowPauseAgain();

    /// Fades the start hint out (real time) and switches it off.
    void FadeStartHint();

    /// Set once the stage is over (the complete panel): no pause any more.
    bool m_stageOver = false;

private:
    struct SentenceEndCall;
    engine::Routine WaitForNextSentence(float _Time);
    void SentenceEnd();
    engine::Routine FirstDissolve(float _Time);
    engine::Routine FadeStartHintRoutine();
    static void InvokeEndPhraseEvent();
    static void InvokeEndSentenceEvent();

    engine::RoutineHandle m_startHintFade;
    TimeScaleHolds::Hold m_pauseHold;
    TimeScaleHolds::Hold m_panelHold;
    bool m_leaving = false;
};

/// What the GUI asks of a feather-unlock panel (built with the stage-end panels).
class FeatherUnlockView {
public:
    /// Shows (true) or hides the panel; `_AcceptAction` runs when the player accepts it.
    virtual void ShowPanel(bool _Value, std::function<void()> _AcceptAction) = 0;

protected:
    ~FeatherUnlockView() = default;
};

}  // namespace ozla
