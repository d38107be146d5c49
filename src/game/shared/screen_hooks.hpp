#pragma once
#include <functional>

// What the stage flow and the heroine ask of the screens. The screens sit above the rest of the game, so the
// areas below reach them through these hooks; each screen component sets its hook while it is the live one.

namespace ozla {

/// The full-screen dissolve overlay, as a stage start uses it.
class StageOverlay {
public:
    /// The live overlay; null when the scene has none.
    static StageOverlay* current;
    /// Sweeps the mask; at its end loads stage (`_world`, `_stage`) when `_loadScene`, then runs `_OnEnd`.
    virtual void InitEffect(int _world, int _stage, bool _loadScene, std::function<void()> _OnEnd, bool _unscaledTime) = 0;
    /// Removes the overlay unless it is inverted.
    virtual void DestroyPanel() = 0;

protected:
    ~StageOverlay() = default;
};

/// The stage's pause menu, as the exit uses it.
class StagePanels {
public:
    static StagePanels* current;
    /// Opens (true) the stage-complete panel.
    virtual void ShowCompleteStagePanel(bool _value) = 0;

protected:
    ~StagePanels() = default;
};

/// The stage's GUI layer, as the heroine's first tap uses it.
class StageHud {
public:
    static StageHud* current;
    /// Starts the dissolve of the HUD images that goes with the start of a run.
    virtual void StartDissolveHud() = 0;

protected:
    ~StageHud() = default;
};

}  // namespace ozla
