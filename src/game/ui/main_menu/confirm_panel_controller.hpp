#pragma once
#include "engine/core/behaviour.hpp"
#include "game/support/time_scale_holds.hpp"

namespace ozla {

/// The confirm dialog that a stage's pause screen opens before leaving the stage, and its actions. The game stands
/// still while the dialog is up; every way out of the stage lets time run again before its sweep or scene change.
class ConfirmPanelController : public engine::Behaviour {
public:
    /// The stage was just completed: going back to the map goes on with the story.
    bool m_isStageComplete = false;

    /// Shows (pausing the game) or hides the dialog.
    void ShowConfirmPanel(bool _value);
    /// Closes the dialog; the game runs again unless something else still holds it paused.
    void Cancel();
    /// Leaves for the map (or the extra-stage screen); a pending photo is shown first when a panel can take it.
    void ReturnToMap();
    void ReturnToMapWithEffect();
    void ReturnToMapCongrats();
    void ReturnToMainMenu();
    void ReturnToAlbum();
    /// Deletes all progress and options and opens the main menu afresh.
    void ResetActualProgress();
    void SetStageComplete(bool _value) { m_isStageComplete = _value; }

    /// A dialog switched off any other way lets go of its pause too.
    void OnDisable() override { m_pause.Release(); }

private:
    void LeaveStage();
    // The dialog's own pause; other pauses (the pause screen under it) keep theirs.
    TimeScaleHolds::Hold m_pause;
};

}  // namespace ozla
