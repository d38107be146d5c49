#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/routine.hpp"
#include "game/player/input_gate.hpp"
#include "game/support/time_scale_holds.hpp"

namespace ozla {

/// The gesture that closes a hint.
enum class TutorialType : std::int32_t { Tap = 0, SliceUp = 1, SliceDown = 2 };

/// A tutorial hint: while it is up the game runs at `m_timeValue`, the controls are held for `m_blockedTime`
/// real seconds, then the hint's gesture closes it; without it the hint closes itself after `m_timeToHide`.
/// The slow scale and the controls are holds, so every way out (gesture, time-out, stop, deactivation,
/// destruction) gives them back, and a pause held meanwhile stays in force.
class TutorialPanelController : public engine::Behaviour {
public:
    TutorialType m_tutorialType = TutorialType::Tap;
    bool m_startVisible = false;
    /// At the time-out go back to full speed at once instead of easing back.
    bool m_stopTime = false;
    float m_timeToHide = 3.f;
    float m_blockedTime = 1.f;
    float m_timeValue = 0.05f;
    engine::CallbackList m_onStartEvents;
    engine::CallbackList m_onEndEvents;
    bool m_isUnblocked = false;
    engine::RoutineHandle m_hideTutorialCoroutine;

    /// Shows the hint (slows the game, starts its hiding routine) or closes it at once.
    void SetVisible(bool _value);
    /// Starts the hiding routine again from its beginning.
    void HideTutorialPanel();
    /// Stops the hiding routine; the controls come back and the gesture is accepted from then on.
    void StopTutorialCoroutine();
    void StartSequence() { m_onStartEvents.Invoke(); }
    void EndSequence() { m_onEndEvents.Invoke(); }
    /// Holds the game still (true) or lets go of this hint's scale (false).
    void StopTime(bool _value);
    bool IsUnblocked() const { return m_isUnblocked; }
    void SetIsUnblocked(bool _value) { m_isUnblocked = _value; }
    /// Whether this hint's gesture fired this frame.
    bool GestureFired() const;
    /// The scale this hint asks for now; 1 when it holds none.
    float heldScale() const { return m_scaleHold.held() ? m_heldScale : 1.f; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine HidePanel();
    void StartHiding();
    void HoldScale(float _scale);
    /// Whether someone else holds the game paused: the hint's clock and gesture wait meanwhile.
    bool PausedByOthers() const;

    TimeScaleHolds::Hold m_scaleHold;
    float m_heldScale = 1.f;
    bool m_visibilitySet = false;
};

}  // namespace ozla
